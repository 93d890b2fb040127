#pragma once
// Localises one view element: a text label's text and script settings (font, outline material, word
// spacing, right-to-left shaping, mirrored alignment), or the per-language sound, picture, layout or
// placement of the element.

#include "client/services/localization/FontAssetDetails.h"
#include "client/services/localization/LocalizedLanguage.h"
#include "client/services/localization/LocalizedString.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/support/Math.h"
#include "engine/ui/Sprite.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Engine {
class AudioSource;
class TextLabel;
}

namespace Quillmere::Services {

enum class TargetComponent { TextLabel = 0, SoundSource = 1, Image = 2, GridLayout = 3, LinearLayout = 4, ElementRect = 5 };

enum class GridStartCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };

struct GridLayoutProperty {
    GridStartCorner StartCorner = GridStartCorner::UpperLeft;
    Engine::ChildAlignment ChildAlignment = Engine::ChildAlignment::UpperLeft;
};

struct LinearLayoutProperty {
    Engine::ChildAlignment ChildAlignment = Engine::ChildAlignment::UpperLeft;
    bool ReverseArrangment = false;
};

struct ElementRectProperty {
    Engine::Vec2 AnchoredPosition{};
    Engine::Vec2 SizeOffset{};
};

template <class T>
using PerLanguage = std::array<T, LanguageCount>;

class Localize : public Engine::Component {
public:
    // Shows the text of `key` with its "#" placeholders filled in order from `replaceStrings`.
    void SetKey(std::string_view key, const std::vector<std::string>& replaceStrings = {});
    // Shows a ready text with the same label treatment.
    void SetText(std::string_view text);
    void ApplyLocalization(LocalizedLanguage languageIndex, bool editMode);

    // The label on this element, looked up when first needed; null when there is none.
    Engine::TextLabel* Label();
    // The plain copy drawn over an outlined Farsi label, or null.
    Engine::TextLabel* ChildText() const { return childText; }
    bool ValueSetBefore() const { return valueSetBefore; }
    const std::string& Key() const { return LocalizedString.key; }

    void Start() override;
    // A copy of an element that already carries its overlay keeps that one overlay instead of making another.
    static constexpr auto ReferenceFields() { return Engine::References<&Localize::textLabel, &Localize::childText>{}; }

    TargetComponent Target = TargetComponent::TextLabel;
    Services::LocalizedString LocalizedString;
    PerLanguage<Engine::AudioClip> AudioClips;
    // The element's sound source, set by the layout (the engine's sources belong to their components).
    Engine::AudioSource* AudioSource = nullptr;
    PerLanguage<Engine::SpriteRef> Sprites;
    PerLanguage<GridLayoutProperty> GridLayoutProperties;
    PerLanguage<LinearLayoutProperty> LinearLayoutProperties;
    PerLanguage<ElementRectProperty> ElementRectProperties;
    Services::Outline Outline = Services::Outline::NoOutline;
    bool FixedFontAsset = false;
    FontAssetDetails FixedFontAssetDetails;
    bool IsContainsAtSign = false;

private:
    void ShowText(std::string text);
    void ApplyLabelSettings(LocalizedLanguage language);
    void ApplySound(std::size_t languageIndex);
    void ApplyFarsiOutlineFix();

    bool valueSetBefore = false;
    Engine::TextLabel* textLabel = nullptr;
    Engine::TextLabel* childText = nullptr;
};

} // namespace Quillmere::Services
