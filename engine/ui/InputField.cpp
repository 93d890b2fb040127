/*
 * Holds the edited string and mirrors it to a label. Typing and deleting act only while focused
 * and build a whole new string for SetText, which cuts it to the limit, stores it and raises the
 * change event. Focus is recorded both here and in the world's InputSystem.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/InputSystem.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"
#include "engine/scene/World.h"

namespace Quillmere::Engine {
namespace {

// Length in bytes of the first `count` UTF-8 code points.
std::size_t BytesOfCodePoints(const std::string& s, std::size_t count) {
    std::size_t i = 0;
    // Stops at the end of a shorter string, so the resize in Limited can only cut, never pad.
    while (i < s.size() && count > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --count;
    }
    return i;
}

} // namespace

// Focus and event listeners are left out, so a copy starts unfocused with no subscribers.
InputField::InputField(const InputField& other)
    : Component(other), text(other.text), characterLimit(other.characterLimit), interactable(other.interactable),
      isPrivate(other.isPrivate), textComponent(other.textComponent) {}

std::string InputField::Limited(std::string value) const {
    if (characterLimit > 0)
        value.resize(BytesOfCodePoints(value, static_cast<std::size_t>(characterLimit)));
    return value;
}

void InputField::SetText(std::string value) {
    // Cut before comparing: with limit 3, typing "d" after "abc" gives "abc" again and raises no
    // event.
    value = Limited(std::move(value));
    if (value == text)
        return;
    SetTextWithoutNotify(std::move(value));
    onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string value) {
    text = Limited(std::move(value));
    if (textComponent)
        textComponent->SetText(text);
}

void InputField::SetTextComponent(TextLabel* label) {
    textComponent = label;
    if (textComponent)
        textComponent->SetText(text);
}

void InputField::Focus() {
    if (focused || !interactable || !IsActiveAndEnabled())
        return;
    focused = true;
    if (World* world = GetWorld())
        InputSystem::Of(*world).SetFocused(this);
}

void InputField::Unfocus() {
    if (!focused)
        return;
    // Cleared first, so a listener that calls Unfocus again returns at the guard.
    focused = false;
    if (World* world = GetWorld())
        InputSystem::Of(*world).ClearFocused(this);
    onEndEdit.Invoke(text);
}

void InputField::AppendText(const std::string& typed) {
    if (focused)
        SetText(text + typed);
}

void InputField::Backspace() {
    if (!focused || text.empty())
        return;
    // Steps back over continuation bytes to remove a whole code point: "aé" is 3 bytes, end goes 2
    // to 1, leaving "a".
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    SetText(text.substr(0, end));
}

} // namespace Quillmere::Engine
