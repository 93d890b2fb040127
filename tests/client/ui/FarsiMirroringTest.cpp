// The one rule every screen follows in Farsi: what stands side by side in a row takes the mirrored place
// across its parent's middle, and a row of entries is arranged from the right; in English both stay as built.

#include "client/services/localization/LocalizationManager.h"
#include "client/ui/LayoutKit.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/LinearLayoutGroup.h"

#include <gtest/gtest.h>

namespace Quillmere::Ui {
namespace {

using Engine::Node;
using Engine::RectTransform;

// Each test runs once per language name given in the instantiation below. The parameter reaches
// the code under test only through the stored "Language" preference, so the same assertions cover
// both reading directions.
class FarsiMirroringTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Engine::Preferences::Shared().DeleteAll();
        Services::LocalizationManager::ResetForTests();
        // The choice is stored before the manager is added below, so the language is already in
        // place when that component comes to life.
        Engine::Preferences::Shared().SetString("Language", GetParam());
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        canvas = world.Root().CreateChild("Canvas");
        canvas->Rect() = RectTransform::Stretch();
    }
    void TearDown() override { Services::LocalizationManager::ResetForTests(); }

    // The parameter is a C string; wrapping it in std::string compares the characters, where a
    // plain == would compare addresses.
    bool Farsi() const { return std::string(GetParam()) == "Farsi"; }

    Engine::Testing::HeadlessWorld world;
    Node* canvas = nullptr;
};

TEST_P(FarsiMirroringTest, ARowsSideElementsSwapSidesAndCentredOrStretchedOnesStay) {
    Node* row = canvas->CreateChild("Row");
    row->Rect() = RectTransform::Centered({800, 100});
    const auto child = [row](const char* name, RectTransform rect) {
        Node* node = row->CreateChild(name);
        node->Rect() = rect;
        return node;
    };
    Node* left = child("Left", RectTransform::Centered({100, 100}, {-300, 10}));
    Node* right = child("Right", RectTransform::Centered({200, 100}, {250, 0}));
    Node* middle = child("Middle", RectTransform::Centered({100, 100}, {0, 20}));
    // Its anchors differ, running from 0 to half of the row's width, and that makes it the
    // stretched case: its offset of 40 must read 40 in both languages.
    Node* stretched = child("Stretched", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {40, 0}, {}});
    // Mirrored on its own already: the row leaves it to that, so that it is not swapped back.
    Node* own = child("Own", RectTransform::Centered({100, 100}, {-100, 0}));
    MirrorInFarsi(own);
    // This must come after the call for the single element above. One mirroring takes -100 to 100;
    // a second would bring it back to -100 and fail the Farsi run.
    MirrorRowInFarsi(row);
    world.StepFrame();

    // Only x changes sign: in Farsi -300 becomes 300 and 250 becomes -250, while the y offset of
    // 10 stays.
    const float sign = Farsi() ? -1.0f : 1.0f;
    EXPECT_EQ(left->Rect().AnchoredPosition, (Engine::Vec2{sign * -300, 10}));
    EXPECT_EQ(right->Rect().AnchoredPosition, (Engine::Vec2{sign * 250, 0}));
    EXPECT_EQ(right->Rect().SizeDelta, (Engine::Vec2{200, 100})) << "a mirrored element keeps its size";
    EXPECT_EQ(own->Rect().AnchoredPosition, (Engine::Vec2{sign * -100, 0}));
    EXPECT_EQ(middle->Rect().AnchoredPosition, (Engine::Vec2{0, 20}));
    EXPECT_EQ(stretched->Rect().AnchoredPosition, (Engine::Vec2{40, 0}));
}

TEST_P(FarsiMirroringTest, ARowOfEntriesIsArrangedFromTheRight) {
    Node* row = canvas->CreateChild("Stars");
    row->Rect() = RectTransform::Centered({800, 100});
    auto* layout = row->AddComponent<Engine::LinearLayoutGroup>(Engine::LinearLayoutGroup::Axis::Horizontal);
    layout->SetChildAlignment(Engine::ChildAlignment::MiddleCenter);
    ReverseRowInFarsi(row);
    world.StepFrame();
    EXPECT_EQ(layout->ReverseArrangement(), Farsi());
    // Reversal may change the order of the entries only; a centred row has to stay centred in both
    // languages.
    EXPECT_EQ(layout->GetChildAlignment(), Engine::ChildAlignment::MiddleCenter);
}

INSTANTIATE_TEST_SUITE_P(Languages, FarsiMirroringTest, ::testing::Values("English", "Farsi"));

} // namespace
} // namespace Quillmere::Ui
