/*
 * Creates UI nodes under a given parent, sets their rectangles and components, and prepares
 * existing nodes for Farsi. The builders stack: a text button is a panel with a button component
 * and a localised label, which is in turn a plain label with a Localize component. The Farsi
 * helpers move nothing themselves; they store an English and a Farsi variant in a new Localize
 * component, taken from the node's state at the time of the call. Positions, sizes and layout
 * settings must therefore be final before those helpers run.
 */
#include "client/ui/LayoutKit.h"

#include "client/services/audio/AudioLayout.h"
#include "client/services/localization/LocalizedLanguage.h"
#include "client/services/localization/Localize.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <utility>

namespace Quillmere::Ui {

using Engine::Node;
using Engine::RectTransform;

// The node gets an Image whatever its colour, which lets TextButton and the popup frame fetch that
// Image and set another sprite without a check.
Node* Panel(Node* parent, const char* name, RectTransform rect, Engine::Color color) {
    Node* node = parent->CreateChild(name);
    node->Rect() = rect;
    auto* image = node->AddComponent<Engine::Image>();
    image->SetColor(color);
    if (color == Theme::Panel)
        image->SetSprite(Engine::MakeSprite(Theme::PanelSprite));
    return node;
}

Engine::TextLabel* Text(Node* parent, const char* name, RectTransform rect, float size) {
    Node* node = parent->CreateChild(name);
    node->Rect() = rect;
    auto* label = node->AddComponent<Engine::TextLabel>();
    label->SetFontSize(size);
    label->SetColor(Theme::Text);
    label->SetAlignment(Engine::TextAlignment::Center);
    label->SetRaycastTarget(false);
    return label;
}

Engine::TextLabel* KeyText(Node* parent, const char* name, RectTransform rect, float size, std::string_view key) {
    Engine::TextLabel* label = Text(parent, name, rect, size);
    // Only the key is stored here, not a text. It is copied into a string, so the caller's view
    // need not outlive the call.
    label->GetNode()->AddComponent<Services::Localize>()->LocalizedString.key = std::string(key);
    return label;
}

Node* TextButton(Node* parent, const char* name, RectTransform rect, std::string_view key,
                 std::function<void()> onClick, float labelSize, Engine::Color color) {
    Node* node = Panel(parent, name, rect, color);
    node->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Theme::ButtonSprite));
    auto* button = node->AddComponent<Engine::Button>();
    Services::AudioLayout::AddClickSound(*node);
    // With an empty callback nothing is subscribed, and the button can be bound later through
    // OnClick.
    if (onClick)
        button->OnClick().Subscribe(std::move(onClick));
    KeyText(node, "Label", RectTransform::Stretch(), labelSize, key);
    return node;
}

// Call this once the label has its Localize, as KeyText leaves it; one added afterwards would not
// get the outline setting.
void Outlined(Engine::TextLabel* label) {
    label->SetOutlineMaterial(Theme::TextOutline);
    if (auto* localize = label->GetNode()->GetComponent<Services::Localize>())
        localize->Outline = Services::Outline::Black;
}

// Only x is negated, so this is a true mirror image for an element anchored at its parent's
// middle: {-150, 20} becomes {150, 20} at the same size. An earlier placement on the node is not
// looked for here; MirrorRowInFarsi makes that check.
void MirrorInFarsi(Node* node) {
    auto* placement = node->AddComponent<Services::Localize>();
    placement->Target = Services::TargetComponent::ElementRect;
    const Engine::Vec2 at = node->Rect().AnchoredPosition;
    const Engine::Vec2 size = node->Rect().SizeDelta;
    const auto english = static_cast<std::size_t>(Services::LanguageIndex(Services::LocalizedLanguage::English));
    const auto farsi = static_cast<std::size_t>(Services::LanguageIndex(Services::LocalizedLanguage::Farsi));
    placement->ElementRectProperties[english] = {at, size};
    placement->ElementRectProperties[farsi] = {{-at.x, at.y}, size};
}

void MirrorRowInFarsi(Node* row) {
    for (const auto& child : row->Children()) {
        if (!child->HasRect())
            continue;
        const RectTransform& rect = child->Rect();
        // Stretched children follow their parent; centred ones have no other place to take.
        if (rect.AnchorMin.x != rect.AnchorMax.x || rect.AnchorMin.x != 0.5f || rect.AnchoredPosition.x == 0)
            continue;
        // A child can carry several Localize components, for instance one for its text, so they
        // are all searched and only one that targets the rectangle counts. A second call on the
        // same row thus adds nothing to children already mirrored.
        bool mirrored = false;
        for (const auto* localize : child->GetComponents<Services::Localize>())
            mirrored = mirrored || localize->Target == Services::TargetComponent::ElementRect;
        if (!mirrored)
            MirrorInFarsi(child.get());
    }
}

// The row needs its LinearLayoutGroup, with alignment and direction set, before this call. The
// Farsi entry flips the row's own direction rather than forcing it to true, so a row already
// reversed in English runs forward in Farsi.
void ReverseRowInFarsi(Node* row) {
    const auto* group = row->GetComponent<Engine::LinearLayoutGroup>();
    auto* direction = row->AddComponent<Services::Localize>();
    direction->Target = Services::TargetComponent::LinearLayout;
    const auto english = static_cast<std::size_t>(Services::LanguageIndex(Services::LocalizedLanguage::English));
    const auto farsi = static_cast<std::size_t>(Services::LanguageIndex(Services::LocalizedLanguage::Farsi));
    direction->LinearLayoutProperties[english] = {group->GetChildAlignment(), group->ReverseArrangement()};
    direction->LinearLayoutProperties[farsi] = {group->GetChildAlignment(), !group->ReverseArrangement()};
}

Engine::AnimationClip LoopClip(const char* name, float seconds, Node* node, Engine::AnimationTrack::Property which,
                               std::vector<Engine::AnimationKey> keys) {
    Engine::AnimationClip clip;
    clip.Name = name;
    clip.Length = seconds;
    clip.Loop = true;
    Engine::AnimationTrack track;
    track.Target = node->GetHandle();
    track.Which = which;
    track.Keys = std::move(keys);
    clip.Tracks.push_back(std::move(track));
    return clip;
}

// The node must already have a Button component, such as TextButton adds; a bare Panel has none.
void OnClick(Node* button, std::function<void()> onClick) {
    button->GetComponent<Engine::Button>()->OnClick().Subscribe(std::move(onClick));
}

} // namespace Quillmere::Ui
