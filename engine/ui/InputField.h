#pragma once
// An editable single line of text. A click focuses it; typed text goes to the focused field; Enter, a
// click elsewhere or Unfocus() ends editing and tells OnEndEdit the text.

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandler.h"

#include <string>

namespace Quillmere::Engine {

class TextLabel;

class InputField : public Component, public PointerHandler {
public:
    InputField() = default;
    InputField(const InputField& other);

    const std::string& Text() const { return text; }
    // Sets the text (cut to the character limit) and tells OnValueChanged when it changed.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    // Zero means no limit. Counted in characters (UTF-8 code points).
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int limit) { characterLimit = limit < 0 ? 0 : limit; }
    // What is typed into a private field identifies the player (an e-mail address): a session recording
    // holds only a stand-in of it.
    bool IsPrivate() const { return isPrivate; }
    void SetPrivate(bool value) { isPrivate = value; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // The label that shows the text, kept in step with it.
    TextLabel* TextComponent() const { return textComponent; }
    void SetTextComponent(TextLabel* label);

    bool IsFocused() const { return focused; }
    void Focus();
    void Unfocus();
    // Typing while focused.
    void AppendText(const std::string& typed);
    void Backspace();

    Event<const std::string&>& OnValueChanged() { return onValueChanged; }
    Event<const std::string&>& OnEndEdit() { return onEndEdit; }

    bool HandlesClick() const override { return true; }
    void OnPointerClick(const PointerEventData&) override { Focus(); }
    void OnDisable() override { Unfocus(); }
    static constexpr auto ReferenceFields() { return References<&InputField::textComponent>{}; }

private:
    std::string Limited(std::string value) const;

    std::string text;
    int characterLimit = 0;
    bool interactable = true;
    bool isPrivate = false;
    bool focused = false;
    TextLabel* textComponent = nullptr;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
};

} // namespace Quillmere::Engine
