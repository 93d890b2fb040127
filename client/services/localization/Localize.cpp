/*
 * Gives one view element its language-dependent content at its first frame and shows new text on
 * its label on request. Text from SetKey, SetText and ApplyLocalization meets in ShowText, which
 * writes the label and its overlay, if there is one, and then has ApplyLabelSettings redo spacing,
 * direction, font, outline material and alignment. ApplyLocalization picks the branch for Target,
 * and the non-text branches read the entry of a per-language array. The flag valueSetBefore links
 * SetKey to Start: once SetKey has filled in a text, the first-frame pass leaves the element
 * alone.
 */
#include "client/services/localization/Localize.h"

#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/TextRules.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Services {

namespace {

constexpr float FarsiWordSpacing = 5;
constexpr float EnglishWordSpacing = 0;

// Indexes the per-language arrays without a range check, so the language must have passed
// IsKnownLanguage first.
std::size_t Index(LocalizedLanguage language) { return static_cast<std::size_t>(LanguageIndex(language)); }

Engine::GridLayoutGroup::Corner EngineCorner(GridStartCorner corner) {
    switch (corner) {
    case GridStartCorner::UpperLeft: return Engine::GridLayoutGroup::Corner::UpperLeft;
    case GridStartCorner::UpperRight: return Engine::GridLayoutGroup::Corner::UpperRight;
    case GridStartCorner::LowerLeft: return Engine::GridLayoutGroup::Corner::LowerLeft;
    case GridStartCorner::LowerRight: return Engine::GridLayoutGroup::Corner::LowerRight;
    }
    // Reached only when the stored number matches no enumerator, since the switch names all four.
    return Engine::GridLayoutGroup::Corner::UpperLeft;
}

bool IsKnownLanguage(LocalizedLanguage language) {
    return language == LocalizedLanguage::English || language == LocalizedLanguage::Farsi;
}

} // namespace

Engine::TextLabel* Localize::Label() {
    if (!textLabel)
        textLabel = GetComponent<Engine::TextLabel>();
    return textLabel;
}

void Localize::Start() {
    // This must run before the outline fix, which copies the text the label shows at that moment
    // into the overlay.
    ApplyLocalization(LocalizationManager::CurrentLanguage(), false);
    ApplyFarsiOutlineFix();
}

void Localize::SetKey(std::string_view key, const std::vector<std::string>& replaceStrings) {
    // The key is stored before the lookup, so after a failed lookup Key() names the new key while
    // the label still shows its old text.
    LocalizedString.key = std::string(TrimWhiteSpace(key));
    std::string text = LocalizationManager::GetLocalizedValue(LocalizedString.key);
    if (text.empty())
        return;
    // Line breaks come from the table text only: a value filled in (an e-mail address, say) keeps its "@".
    if (!IsContainsAtSign)
        text = AtSignsToLineBreaks(text);
    // With values {"3", "5"}, "Won # of #" becomes "Won 3 of 5"; with only {"3"} the label is left
    // as it was. An empty list skips filling altogether, so any "#" is then shown literally.
    if (!replaceStrings.empty()) {
        auto filled = FillPlaceholders(text, replaceStrings);
        if (!filled) {
            Log::Warning("Localize: \"" + LocalizedString.key + "\" has more placeholders than the " +
                         std::to_string(replaceStrings.size()) + " values given; the label keeps its text");
            return;
        }
        text = std::move(*filled);
    }
    ShowText(std::move(text));
    valueSetBefore = true;
}

// Leaves the key and valueSetBefore untouched, so a text set before Start is replaced at the first
// frame if the element's key has a text in the table.
void Localize::SetText(std::string_view text) {
    if (text.empty())
        return;
    ShowText(IsContainsAtSign ? std::string(text) : AtSignsToLineBreaks(text));
}

void Localize::ShowText(std::string text) {
    if (text.empty())
        return;
    Engine::TextLabel* label = Label();
    if (!label)
        return;
    // The label is written before the string is moved into the overlay; in the other order the
    // label would get a moved-from string.
    label->SetText(text);
    if (childText)
        childText->SetText(std::move(text));
    ApplyLabelSettings(LocalizationManager::CurrentLanguage());
}

void Localize::ApplyLocalization(LocalizedLanguage languageIndex, bool editMode) {
    // Start would otherwise look the key up again and replace a text whose placeholders SetKey has
    // already filled with the raw table text. Edit mode applies the language regardless.
    if (valueSetBefore && !editMode)
        return;
    if (!IsKnownLanguage(languageIndex))
        return;
    Engine::Node* node = GetNode();
    const std::size_t index = Index(languageIndex);
    switch (Target) {
    case TargetComponent::TextLabel:
        if (!Label())
            return;
        // An element without a key keeps its text and gets only the script settings. The overlay
        // copy depends on this, because its key is cleared.
        if (LocalizedString.key.empty())
            ApplyLabelSettings(languageIndex);
        else
            SetText(editMode ? LocalizationManager::GetLocalizedValue(LocalizedString.key, languageIndex)
                             : LocalizedString.value());
        return;
    case TargetComponent::SoundSource:
        ApplySound(index);
        return;
    case TargetComponent::Image:
        if (auto* image = GetComponent<Engine::Image>())
            image->SetSprite(Sprites[index]);
        return;
    case TargetComponent::GridLayout:
        if (auto* grid = GetComponent<Engine::GridLayoutGroup>()) {
            grid->SetStartCorner(EngineCorner(GridLayoutProperties[index].StartCorner));
            grid->SetChildAlignment(GridLayoutProperties[index].ChildAlignment);
        }
        return;
    case TargetComponent::LinearLayout:
        if (auto* linear = GetComponent<Engine::LinearLayoutGroup>()) {
            linear->SetChildAlignment(LinearLayoutProperties[index].ChildAlignment);
            linear->SetReverseArrangement(LinearLayoutProperties[index].ReverseArrangment);
        }
        return;
    case TargetComponent::ElementRect:
        if (node) {
            node->Rect().AnchoredPosition = ElementRectProperties[index].AnchoredPosition;
            node->Rect().SizeDelta = ElementRectProperties[index].SizeOffset;
        }
        return;
    }
}

void Localize::ApplySound(std::size_t languageIndex) {
    if (!AudioSource)
        return;
    AudioSource->SetClip(AudioClips[languageIndex]);
    AudioSource->Play();
}

void Localize::ApplyLabelSettings(LocalizedLanguage language) {
    Engine::TextLabel* label = Label();
    if (!label || !IsKnownLanguage(language))
        return;
    const bool farsi = language == LocalizedLanguage::Farsi;
    label->SetWordSpacing(farsi ? FarsiWordSpacing : EnglishWordSpacing);
    label->SetRightToLeft(farsi);

    const FontAssetDetails* details = nullptr;
    // A fixed font wins over the manager's. With neither a fixed font nor a living manager, the
    // label keeps its font and material while spacing, direction and alignment still change.
    if (FixedFontAsset)
        details = &FixedFontAssetDetails;
    else if (LocalizationManager* manager = LocalizationManager::Instance())
        details = &manager->FontDetailsFor(language);
    if (details) {
        label->SetFont(details->FontAsset);
        label->SetOutlineMaterial(details->MaterialFor(Outline));
    }

    // The result is written back to the label it was read from, so this has to bear repetition: in
    // Farsi left turns to right, and a second pass finds right and keeps it.
    label->SetAlignment(MirroredAlignment(label->Alignment(), language));
    // Shaping is redone by the backend from the text and the right-to-left switch when it draws the label.
}

void Localize::ApplyFarsiOutlineFix() {
    // An existing childText ends this early, so an element gets at most one overlay.
    if (Target != TargetComponent::TextLabel || LocalizationManager::CurrentLanguage() != LocalizedLanguage::Farsi ||
        Outline == Services::Outline::NoOutline || childText)
        return;
    Engine::TextLabel* outlined = Label();
    Engine::Node* node = GetNode();
    if (!outlined || !node)
        return;

    // The copy is taken while this element says NoOutline, so the copy never makes an overlay of its own.
    const Services::Outline kept = Outline;
    Outline = Services::Outline::NoOutline;
    Engine::Node* copy = Engine::Node::Instantiate(*node, node);
    // Restored before the null check, so that the element keeps its outline even when no copy
    // could be made.
    Outline = kept;
    if (!copy)
        return;

    copy->SetName(node->Name() + " (overlay)");
    copy->Rect() = Engine::RectTransform::Stretch();
    // The copy lies on top; it must let presses through to the element underneath and its buttons.
    for (auto* graphic : copy->GetComponentsInChildren<Engine::Graphic>(true))
        graphic->SetRaycastTarget(false);
    auto* copyLocalize = copy->GetComponent<Localize>();
    if (copyLocalize) {
        // Without a key the copy looks up no text of its own and keeps the one given to it below.
        copyLocalize->LocalizedString.key.clear();
        copyLocalize->valueSetBefore = false;
    }
    childText = copy->GetComponent<Engine::TextLabel>();
    if (!childText)
        return;
    Engine::Color color = outlined->GetColor();
    // The overlay is drawn fully opaque, whatever the alpha of the label under it.
    color.a = 1;
    childText->SetColor(color);
    // This is the text as displayed, with line breaks and placeholders already dealt with, so it
    // needs no further treatment.
    childText->SetText(outlined->Text());
    // The copy's Outline is still NoOutline here, so it takes material preset 0 while the element
    // underneath keeps its outlined one.
    if (copyLocalize)
        copyLocalize->ApplyLabelSettings(LocalizedLanguage::Farsi);
}

} // namespace Quillmere::Services
