// The text rules, the label settings of each language, the other target kinds and the Farsi outline overlay.

#include "LocalizationFixture.h"
#include "client/services/localization/TextRules.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"

namespace Quillmere::Services::Testing {
namespace {

using Engine::TextAlignment;

// ---- placeholders and line breaks ----

struct SetKeyCase {
    const char* name;
    LocalizedLanguage language;
    const char* key;
    // The values replace the # signs of the text from left to right.
    std::vector<std::string> values;
    // True means the text's own @ signs are meant to be shown and must not become line breaks.
    bool containsAtSign;
    const char* shown; // the label's text afterwards; "laid out" means unchanged
    // Whether the element now counts as filled by code, which later keeps its start from writing
    // over the text. It stays false whenever the label was left alone.
    bool valueSet;
};

class SetKeyTest : public LocalizationTest, public ::testing::WithParamInterface<SetKeyCase> {};

// The label from the fixture begins with the text "laid out", so that text afterwards proves
// SetKey wrote nothing. The at-sign flag is set first because SetKey uses it while building the
// text.
TEST_P(SetKeyTest, ShowsTheFilledText) {
    const SetKeyCase& c = GetParam();
    CreateManager()->SetLanguage(c.language);
    Element e = CreateLabel();
    e.Localizer->IsContainsAtSign = c.containsAtSign;
    e.Localizer->SetKey(c.key, c.values);
    EXPECT_EQ(e.Label->Text(), c.shown);
    EXPECT_EQ(e.Localizer->ValueSetBefore(), c.valueSet);
}

// With "# of #", the values {"3", "10"} give "3 of 10", while {"3"} alone changes nothing, so a
// half-filled text never shows. No values at all is a separate case that shows the hashes.
// Inserted values are not processed again: {"#", "x"} gives "# of x", and the @ of an address
// passed as a value stays although an @ in the table's text becomes a line break.
INSTANTIATE_TEST_SUITE_P(Placeholders, SetKeyTest, ::testing::Values(
    SetKeyCase{"ValuesInOrder", LocalizedLanguage::English, "two_values", {"3", "10"}, false, "3 of 10", true},
    SetKeyCase{"ValuesInOrderFarsi", LocalizedLanguage::Farsi, "two_values", {"3", "10"}, false, "3 از 10", true},
    SetKeyCase{"TooFewValuesLeavesLabel", LocalizedLanguage::English, "two_values", {"3"}, false, "laid out", false},
    SetKeyCase{"SurplusValuesIgnored", LocalizedLanguage::English, "two_values", {"1", "2", "3"}, false, "1 of 2", true},
    SetKeyCase{"NoValuesKeepsHashes", LocalizedLanguage::English, "two_values", {}, false, "# of #", true},
    SetKeyCase{"HashInsideValueIsNotAPlaceholder", LocalizedLanguage::English, "two_values", {"#", "x"}, false, "# of x", true},
    SetKeyCase{"KeyTrimmed", LocalizedLanguage::English, "  title \t", {}, false, "Title", true},
    SetKeyCase{"AtSignBecomesLineBreak", LocalizedLanguage::English, "lines", {}, false, "first\nsecond", true},
    SetKeyCase{"AtSignKeptWhenMarked", LocalizedLanguage::English, "lines", {}, true, "first@second", true},
    SetKeyCase{"AtSignInValueKept", LocalizedLanguage::English, "one_value", {"player@example.com"}, false,
               "Signed in as player@example.com", true},
    SetKeyCase{"MissingKeyLeavesLabel", LocalizedLanguage::English, "no_such_key", {}, false, "laid out", false},
    SetKeyCase{"NoFallbackToOtherLanguage", LocalizedLanguage::Farsi, "only_english", {}, false, "laid out", false},
    SetKeyCase{"EmptyTextLeavesLabel", LocalizedLanguage::Farsi, "empty_farsi", {}, false, "laid out", false}),
    [](const ::testing::TestParamInfo<SetKeyCase>& param) { return std::string(param.param.name); });

// The key is stored before it is known whether a text exists. Key() therefore tells what was asked
// for, not what the label shows.
TEST_F(LocalizationTest, SetKeyStoresTheTrimmedKeyEvenWhenNothingIsShown) {
    CreateManager();
    Element e = CreateLabel();
    e.Localizer->SetKey(" no_such_key ");
    EXPECT_EQ(e.Localizer->Key(), "no_such_key");
}

// An empty string leaves the previous text in place, so SetText cannot be used to clear a label.
// ValueSetBefore still reads false at the end although "a@b" was shown, unlike after a successful
// SetKey.
TEST_F(LocalizationTest, SetTextTurnsAtSignsIntoLineBreaksUnlessMarked) {
    CreateManager();
    Element plain = CreateLabel();
    Element marked = CreateLabel();
    marked.Localizer->IsContainsAtSign = true;
    plain.Localizer->SetText("a@b");
    marked.Localizer->SetText("a@b");
    EXPECT_EQ(plain.Label->Text(), "a\nb");
    EXPECT_EQ(marked.Label->Text(), "a@b");
    plain.Localizer->SetText("");
    EXPECT_EQ(plain.Label->Text(), "a\nb");
    EXPECT_FALSE(plain.Localizer->ValueSetBefore());
}

// ---- label settings ----

TEST_F(LocalizationTest, LabelSettingsFollowTheLanguage) {
    // The expected word spacing, direction, font and material of an outlined label in one
    // language.
    struct Case {
        LocalizedLanguage language;
        float spacing;
        bool rightToLeft;
        const char* font;
        const char* material;
    };
    // Each row differs from the other in all four settings, so a setting that ignored the language
    // would fail in one of the two rounds.
    for (const Case& c : {Case{LocalizedLanguage::Farsi, 5, true, "NotoSansArabic", "NotoSansArabic Black Outline"},
                          Case{LocalizedLanguage::English, 0, false, "NotoSans", "NotoSans Black Outline"}}) {
        SCOPED_TRACE(std::string(LanguageName(c.language)));
        CreateManager()->SetLanguage(c.language);
        Element e = CreateLabel();
        // The outline is chosen before the text is set, because setting the text is what applies
        // the material. An outline set afterwards would not show in the checks below.
        e.Localizer->Outline = Outline::Black;
        e.Localizer->SetText("text");
        EXPECT_EQ(e.Label->WordSpacing(), c.spacing);
        EXPECT_EQ(e.Label->IsRightToLeft(), c.rightToLeft);
        EXPECT_EQ(e.Label->Font(), c.font);
        EXPECT_EQ(e.Label->OutlineMaterial(), c.material);
    }
}

// The fixed details replace both the font and its materials, even in Farsi. Outline keeps its
// default here, and the label gets the first of the two materials, "Digits Plain".
TEST_F(LocalizationTest, FixedFontWinsOverTheLanguageFont) {
    CreateManager()->SetLanguage(LocalizedLanguage::Farsi);
    Element e = CreateLabel();
    e.Localizer->FixedFontAsset = true;
    e.Localizer->FixedFontAssetDetails = {"Digits", {"Digits Plain", "Digits Outline"}};
    e.Localizer->SetText("123");
    EXPECT_EQ(e.Label->Font(), "Digits");
    EXPECT_EQ(e.Label->OutlineMaterial(), "Digits Plain");
}

// A lookup that finds nothing must leave the label entirely as it was. Had the Farsi settings been
// applied, the alignment would have become TopRight and the direction right to left.
TEST_F(LocalizationTest, MissingTextAppliesNoLabelSettings) {
    CreateManager()->SetLanguage(LocalizedLanguage::Farsi);
    Element e = CreateLabel();
    e.Localizer->SetKey("only_english");
    EXPECT_EQ(e.Label->Font(), "");
    EXPECT_FALSE(e.Label->IsRightToLeft());
    EXPECT_EQ(e.Label->Alignment(), TextAlignment::TopLeft);
}

// An alignment and what it must become in each of the two languages.
struct MirrorCase {
    TextAlignment alignment;
    TextAlignment farsi;
    TextAlignment english;
};

class MirrorTest : public ::testing::TestWithParam<MirrorCase> {};

// The language decides the side, whatever side was there before. TopRight stays TopRight in Farsi
// and becomes TopLeft in English, so applying the rule again changes nothing. A plain swap would
// flip the label at every new text.
TEST_P(MirrorTest, MirrorsHorizontalPartOnly) {
    EXPECT_EQ(MirroredAlignment(GetParam().alignment, LocalizedLanguage::Farsi), GetParam().farsi);
    EXPECT_EQ(MirroredAlignment(GetParam().alignment, LocalizedLanguage::English), GetParam().english);
}

// The vertical part is kept in every row, as MidlineLeft goes to MidlineRight. The last four
// alignments have no left or right part and stay the same in both languages.
INSTANTIATE_TEST_SUITE_P(Alignments, MirrorTest, ::testing::Values(
    MirrorCase{TextAlignment::TopLeft, TextAlignment::TopRight, TextAlignment::TopLeft},
    MirrorCase{TextAlignment::TopRight, TextAlignment::TopRight, TextAlignment::TopLeft},
    MirrorCase{TextAlignment::Left, TextAlignment::Right, TextAlignment::Left},
    MirrorCase{TextAlignment::Right, TextAlignment::Right, TextAlignment::Left},
    MirrorCase{TextAlignment::BottomLeft, TextAlignment::BottomRight, TextAlignment::BottomLeft},
    MirrorCase{TextAlignment::BottomRight, TextAlignment::BottomRight, TextAlignment::BottomLeft},
    MirrorCase{TextAlignment::BaselineLeft, TextAlignment::BaselineRight, TextAlignment::BaselineLeft},
    MirrorCase{TextAlignment::BaselineRight, TextAlignment::BaselineRight, TextAlignment::BaselineLeft},
    MirrorCase{TextAlignment::MidlineLeft, TextAlignment::MidlineRight, TextAlignment::MidlineLeft},
    MirrorCase{TextAlignment::MidlineRight, TextAlignment::MidlineRight, TextAlignment::MidlineLeft},
    MirrorCase{TextAlignment::CaplineLeft, TextAlignment::CaplineRight, TextAlignment::CaplineLeft},
    MirrorCase{TextAlignment::CaplineRight, TextAlignment::CaplineRight, TextAlignment::CaplineLeft},
    MirrorCase{TextAlignment::Top, TextAlignment::Top, TextAlignment::Top},
    MirrorCase{TextAlignment::Center, TextAlignment::Center, TextAlignment::Center},
    MirrorCase{TextAlignment::Baseline, TextAlignment::Baseline, TextAlignment::Baseline},
    MirrorCase{TextAlignment::Capline, TextAlignment::Capline, TextAlignment::Capline}));

// SetText applies the alignment rule to the label itself, so code that sets an alignment before
// the text gets the side of the language and not the one it asked for.
TEST_F(LocalizationTest, LabelIsMirroredWhenItsTextIsSet) {
    CreateManager()->SetLanguage(LocalizedLanguage::Farsi);
    Element e = CreateLabel();
    e.Label->SetAlignment(TextAlignment::MidlineLeft);
    e.Localizer->SetText("متن");
    EXPECT_EQ(e.Label->Alignment(), TextAlignment::MidlineRight);
}

// ---- at start ----

TEST_F(LocalizationTest, StartShowsTheKeyInTheCurrentLanguage) {
    // The language is set before any frame runs, since the elements read it when they start.
    CreateManager()->SetLanguage(LocalizedLanguage::English);
    Element keyed = CreateLabel("title");
    Element unkeyed = CreateLabel();
    // Right is chosen because English must turn it to Left, which shows that the settings reach a
    // label without a key.
    unkeyed.Label->SetAlignment(TextAlignment::Right);
    world.StepFrame();
    EXPECT_EQ(keyed.Label->Text(), "Title");
    // Text shown by the start does not count as set by code. Only then can the flag separate the
    // two cases, as the next test needs.
    EXPECT_FALSE(keyed.Localizer->ValueSetBefore());
    // Without a key only the settings change.
    EXPECT_EQ(unkeyed.Label->Text(), "laid out");
    EXPECT_EQ(unkeyed.Label->Alignment(), TextAlignment::Left);
    EXPECT_EQ(unkeyed.Label->Font(), "NotoSans");
}

// SetKey runs before the element's first frame. If the start then applied the key again it would
// have no values to fill in, and the label would read "# of #" instead of "1 of 2".
TEST_F(LocalizationTest, TextSetByCodeBeforeStartIsNotOverwritten) {
    CreateManager()->SetLanguage(LocalizedLanguage::English);
    Element e = CreateLabel("title");
    e.Localizer->SetKey("two_values", {"1", "2"});
    world.StepFrame();
    EXPECT_EQ(e.Label->Text(), "1 of 2");
}

// SetKey has already marked the element as filled by code, which would normally hold back the
// stored key. The second argument gets past that, and the first is used in place of the current
// English.
TEST_F(LocalizationTest, EditPreviewShowsTheRequestedLanguage) {
    CreateManager()->SetLanguage(LocalizedLanguage::English);
    Element e = CreateLabel("title");
    e.Localizer->SetKey("title");
    e.Localizer->ApplyLocalization(LocalizedLanguage::Farsi, true);
    EXPECT_EQ(e.Label->Text(), "عنوان");
}

// The lists are ordered English first and Farsi second, so with Farsi chosen each target must take
// its second entry. The node carries one Localize for each kind of target, which shows that they
// work side by side without disturbing each other.
TEST_F(LocalizationTest, OtherTargetsTakeTheLanguageEntry) {
    CreateManager()->SetLanguage(LocalizedLanguage::Farsi);
    Engine::Node* node = world.Root().CreateChild("Localized");
    node->Rect();
    auto* image = node->AddComponent<Engine::Image>();
    auto* linear = node->AddComponent<Engine::LinearLayoutGroup>();
    auto* grid = node->AddComponent<Engine::GridLayoutGroup>();
    // Adds one more Localize to the same node and returns it so that its entries can be filled in.
    // That must happen before the frame is stepped, because the entries are applied at the start.
    auto make = [&](TargetComponent target) {
        auto* localize = node->AddComponent<Localize>();
        localize->Target = target;
        return localize;
    };
    make(TargetComponent::Image)->Sprites = {Engine::MakeSprite("flag_en"), Engine::MakeSprite("flag_fa")};
    make(TargetComponent::LinearLayout)->LinearLayoutProperties = {
        LinearLayoutProperty{Engine::ChildAlignment::MiddleLeft, false},
        LinearLayoutProperty{Engine::ChildAlignment::MiddleRight, true}};
    make(TargetComponent::GridLayout)->GridLayoutProperties = {
        GridLayoutProperty{GridStartCorner::UpperLeft, Engine::ChildAlignment::UpperLeft},
        GridLayoutProperty{GridStartCorner::UpperRight, Engine::ChildAlignment::UpperRight}};
    Engine::AudioSource voice("Voice");
    Localize* sound = make(TargetComponent::SoundSource);
    sound->AudioClips = {Engine::AudioClip{"hello_en", 1}, Engine::AudioClip{"hello_fa", 1}};
    // The source is held by pointer, so voice has to stay alive while the frame below runs.
    sound->AudioSource = &voice;
    make(TargetComponent::ElementRect)->ElementRectProperties = {
        ElementRectProperty{{-100, 5}, {10, 0}}, ElementRectProperty{{100, 5}, {20, 0}}};
    world.StepFrame();

    EXPECT_EQ(image->SpriteName(), "flag_fa");
    EXPECT_EQ(voice.Clip().Name, "hello_fa");
    // For a sound the start does more than swap the clip, it also plays it.
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(linear->GetChildAlignment(), Engine::ChildAlignment::MiddleRight);
    EXPECT_TRUE(linear->ReverseArrangement());
    EXPECT_EQ(grid->GetChildAlignment(), Engine::ChildAlignment::UpperRight);
    EXPECT_EQ(grid->StartCorner(), Engine::GridLayoutGroup::Corner::UpperRight);
    // The first pair of a rect entry is the position and the second the size, so {{100, 5}, {20,
    // 0}} gives position (100, 5) and size (20, 0).
    EXPECT_EQ(node->Rect().AnchoredPosition, (Engine::Vec2{100, 5}));
    EXPECT_EQ(node->Rect().SizeDelta, (Engine::Vec2{20, 0}));
}

// ---- the Farsi outline overlay ----

std::vector<Engine::Node*> Overlays(Engine::Node* node) {
    // Collects the direct children that carry a text label. Deeper ones are left out, so an
    // overlay on an overlay shows only when this is called again on the overlay itself.
    std::vector<Engine::Node*> found;
    for (const auto& child : node->Children())
        if (child->GetComponent<Engine::TextLabel>())
            found.push_back(child.get());
    return found;
}

// The label with the outline material gets a child label that repeats the text in the plain
// material. Both must be kept alike whenever the text changes.
TEST_F(LocalizationTest, OutlinedFarsiLabelGetsOnePlainOverlay) {
    CreateManager()->SetLanguage(LocalizedLanguage::Farsi);
    Element e = CreateLabel("title");
    // The alpha of 0.5 is there to show that the overlay copies red, green and blue but is itself
    // fully opaque.
    e.Label->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    e.Localizer->Outline = Outline::Black;
    // More than one frame is needed, because the overlay has a Localize of its own. The extra
    // frames give that one time to start and show that it adds no further overlay.
    world.StepFrames(3);

    auto overlays = Overlays(e.Node);
    ASSERT_EQ(overlays.size(), 1u);
    Engine::Node* overlay = overlays[0];
    auto* overlayLabel = overlay->GetComponent<Engine::TextLabel>();
    EXPECT_EQ(e.Localizer->ChildText(), overlayLabel);
    EXPECT_TRUE(Overlays(overlay).empty());
    EXPECT_EQ(overlayLabel->Text(), "عنوان");
    EXPECT_EQ(overlayLabel->GetColor(), (Engine::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(overlayLabel->OutlineMaterial(), "NotoSansArabic Plain");
    EXPECT_FALSE(overlayLabel->RaycastTarget());
    EXPECT_EQ(e.Label->OutlineMaterial(), "NotoSansArabic Black Outline");
    EXPECT_EQ(e.Localizer->Outline, Outline::Black);
    // Anchors from (0, 0) to (1, 1) with no extra size and no offset make the overlay cover its
    // parent exactly and follow it when it is resized.
    EXPECT_EQ(overlay->Rect().AnchorMin, (Engine::Vec2{0, 0}));
    EXPECT_EQ(overlay->Rect().AnchorMax, (Engine::Vec2{1, 1}));
    EXPECT_EQ(overlay->Rect().SizeDelta, (Engine::Vec2{0, 0}));
    EXPECT_EQ(overlay->Rect().AnchoredPosition, (Engine::Vec2{0, 0}));
    auto* overlayLocalize = overlay->GetComponent<Localize>();
    ASSERT_NE(overlayLocalize, nullptr);
    // With no key the overlay's own Localize has no text to look up, and without an outline it
    // does not create an overlay in turn, which would otherwise repeat without end.
    EXPECT_EQ(overlayLocalize->Key(), "");
    EXPECT_EQ(overlayLocalize->Outline, Outline::NoOutline);

    // A later SetKey on the parent must also write to the overlay, or the old text would stay
    // visible over the new one.
    e.Localizer->SetKey("two_values", {"1", "2"});
    EXPECT_EQ(e.Label->Text(), "1 از 2");
    EXPECT_EQ(overlayLabel->Text(), "1 از 2");
}

// An overlay needs both conditions, Farsi and an outline. Each row meets just one of them, so a
// check of only one would fail here.
TEST_F(LocalizationTest, NoOverlayWithoutOutlineOrInEnglish) {
    struct Case {
        LocalizedLanguage language;
        Outline outline;
    };
    for (const Case& c : {Case{LocalizedLanguage::English, Outline::Black}, Case{LocalizedLanguage::Farsi, Outline::NoOutline}}) {
        CreateManager()->SetLanguage(c.language);
        Element e = CreateLabel("title");
        e.Localizer->Outline = c.outline;
        world.StepFrames(2);
        EXPECT_TRUE(Overlays(e.Node).empty());
        EXPECT_EQ(e.Localizer->ChildText(), nullptr);
    }
}

// Copying the node copies its overlay child as well. When the copy starts it must take over that
// child and not add a second one.
TEST_F(LocalizationTest, CopyOfAnOverlaidElementKeepsOneOverlay) {
    CreateManager()->SetLanguage(LocalizedLanguage::Farsi);
    Element e = CreateLabel("title");
    e.Localizer->Outline = Outline::Black;
    world.StepFrame();
    ASSERT_EQ(Overlays(e.Node).size(), 1u);

    // Lists grow by copying a template that has already started.
    Engine::Node* copy = Engine::Node::Instantiate(*e.Node, &world.Root());
    world.StepFrames(2);
    auto overlays = Overlays(copy);
    ASSERT_EQ(overlays.size(), 1u);
    auto* copyLocalize = copy->GetComponent<Localize>();
    // The copy's pointer must lead to its own child. If it still held the template's overlay,
    // every row of a list would write its text into the template.
    EXPECT_EQ(copyLocalize->ChildText(), overlays[0]->GetComponent<Engine::TextLabel>());
    copyLocalize->SetText("تازه");
    EXPECT_EQ(overlays[0]->GetComponent<Engine::TextLabel>()->Text(), "تازه");
    // The template's overlay keeps its text, which confirms that the two elements share nothing.
    EXPECT_NE(e.Localizer->ChildText()->Text(), "تازه");
}

// Farsi comes round twice, so the last round shows that a label built after a switch to English
// and back still gets exactly one overlay.
TEST_F(LocalizationTest, LanguageSwitchAndReloadGivesOneOverlayPerLabel) {
    LocalizationManager* manager = CreateManager();
    for (LocalizedLanguage language : {LocalizedLanguage::Farsi, LocalizedLanguage::English, LocalizedLanguage::Farsi}) {
        manager->SetLanguage(language);
        Element e = CreateLabel("title");
        e.Localizer->Outline = Outline::Black;
        world.StepFrames(2);
        // The overlay exists by now, so setting the key again must reuse it. The count below would
        // be 2 if SetKey made a new one.
        e.Localizer->SetKey("title");
        EXPECT_EQ(Overlays(e.Node).size(), language == LocalizedLanguage::Farsi ? 1u : 0u);
        // The label is removed and a frame stepped, so the next round builds a new one as a
        // reloaded screen would.
        Engine::Node::Destroy(e.Node);
        world.StepFrame();
    }
}

} // namespace
} // namespace Quillmere::Services::Testing
