/*
 * Builds popup frames in a headless world and checks how they open, close, take presses and lay
 * out their parts. A test picks a language, builds a frame on the shared canvas, steps the world,
 * then reads node state or sends a click. Closing runs through the frame's animator: the close
 * state plays first, and the root is hidden only once the clip has ended. The later tests sample
 * the window's scale during those clips.
 */
#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/Localize.h"
#include "client/services/popups/BackButtonManager.h"
#include "client/services/popups/Popup.h"
#include "client/ui/PopupFrame.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRaycaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quillmere::Ui {
namespace {

using Engine::Node;

// Holds a world with one canvas and a full-size button on it that counts its clicks. Tests add
// their frames to the canvas after that button, which lets them tell whether a press got through.
class PopupFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Preferences::Shared().DeleteAll();
        Services::LocalizationManager::ResetForTests();
        canvas = world.Root().CreateChild("Canvas");
        canvas->Rect() = Engine::RectTransform::Stretch();
        canvas->AddComponent<Engine::DrawLayer>(0);
        // A button under the popup: the backdrop must keep presses from it.
        Node* under = canvas->CreateChild("Under");
        // Stretched over the canvas, so a click at any point of it would land here if nothing lay
        // above.
        under->Rect() = Engine::RectTransform::Stretch();
        under->AddComponent<Engine::Button>()->OnClick().Subscribe([this] { ++underClicks; });
    }
    void TearDown() override { Services::LocalizationManager::ResetForTests(); }

    // Call this before building a frame. The preference is written first and the manager is added
    // after it, so the manager starts with the language already chosen.
    void UseLanguage(const char* language) {
        Engine::Preferences::Shared().SetString("Language", language);
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
    }

    Engine::Testing::HeadlessWorld world;
    Node* canvas = nullptr;
    // Raised only by the button under the popup; a count of 0 after a click means that something
    // above took the press.
    int underClicks = 0;
};

TEST_F(PopupFrameTest, CloseButtonPlaysCloseAndThePopupHidesAtItsEnd) {
    UseLanguage("English");
    Node* holder = canvas->CreateChild("Holder");
    auto* popup = holder->AddComponent<Services::Popup>();
    PopupFrame frame = PopupFrame::Build(holder, "Frame", popup, {.TitleKey = "ok_button"});
    world.StepFrame();
    EXPECT_EQ(popup->Root(), frame.Root);
    EXPECT_TRUE(popup->IsActive());
    ASSERT_NE(frame.Title, nullptr);
    EXPECT_EQ(holder->Find("Frame/Window/Title"), frame.Title->GetNode());

    ASSERT_TRUE(Engine::Input::ClickNode(*frame.CloseButton));
    // One frame is enough to enter the close state but not to finish it, so the popup must still
    // be active here.
    world.StepFrame();
    EXPECT_TRUE(frame.Animator->IsInState(PopupFrame::CloseState));
    EXPECT_TRUE(popup->IsActive()) << "hidden before the clip ended";
    // The extra 0.05 s carries the clock safely past the end of the clip, where the popup is
    // hidden.
    world.StepSeconds(PopupFrame::AnimationSeconds + 0.05);
    EXPECT_FALSE(popup->IsActive());
    EXPECT_FLOAT_EQ(frame.Window->Scale().x, 1) << "a popup shown again would open shrunken";

    // Shown again without its opening clip, the window keeps its full size.
    frame.Root->SetActive(true);
    // Several frames are stepped so that an animator still holding the closed scale would have
    // time to write it again.
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(frame.Window->Scale().x, 1);
}

// A popup component that keeps the views a layout hands it.
class ViewsPopup : public Services::Popup {
public:
    struct Views {
        Node* Label = nullptr;
    };
    // Finish on the held popup ends up here: the label passed to it below is found again in the
    // stored views.
    void SetViews(const Views& value) { views = value; }
    Views views;
};

TEST_F(PopupFrameTest, AHeldPopupHasItsOwnLayerAndIsHandedItsViewsHidden) {
    UseLanguage("English");
    // The 7 becomes the sorting order of the holder's own draw layer, and the frame's root gets
    // the name "Popup" because no other name is passed.
    const HeldPopup<ViewsPopup> held = PopupFrame::BuildHeld<ViewsPopup>(canvas, "Holder", 7, {.TitleKey = "ok_button"});
    Node* holder = canvas->Find("Holder");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->GetComponent<Engine::DrawLayer>(), nullptr);
    EXPECT_EQ(holder->GetComponent<Engine::DrawLayer>()->SortingOrder(), 7);
    EXPECT_EQ(holder->GetComponent<ViewsPopup>(), held.Popup);
    EXPECT_EQ(holder->Find("Popup"), held.Frame.Root);
    EXPECT_EQ(held.Popup->Root(), held.Frame.Root);
    EXPECT_TRUE(held.Frame.Root->ActiveSelf()) << "shown until the layout has handed over the views";

    Node* label = held.Frame.Window->CreateChild("Label");
    // Finish does three things that are checked here: it hands the views over, hides the root and
    // returns the popup component. Children must therefore be added to the window before it is
    // called.
    EXPECT_EQ(held.Finish(ViewsPopup::Views{label}), held.Popup);
    EXPECT_EQ(held.Popup->views.Label, label);
    EXPECT_FALSE(held.Frame.Root->ActiveSelf());

    // A screen shown as a popup names its frame itself.
    const HeldPopup<ViewsPopup> screen = PopupFrame::BuildHeld<ViewsPopup>(canvas, "Screen", 3, {}, "Frame");
    EXPECT_EQ(canvas->Find("Screen/Frame"), screen.Frame.Root);
}

TEST_F(PopupFrameTest, BackdropCatchesPressesMeantForWhatLiesUnder) {
    UseLanguage("English");
    // With neither a popup component nor a close button, the backdrop is what has to take the
    // press.
    PopupFrame frame = PopupFrame::Build(canvas, "Frame", nullptr, {.CloseButton = false});
    world.StepFrame();
    EXPECT_EQ(frame.CloseButton, nullptr);
    Engine::Input::Click({5, 5});
    world.StepFrame();
    EXPECT_EQ(underClicks, 0);
    // The same click is repeated with the root inactive. The count going to 1 proves that the
    // position does hit the button, so the 0 before it was the backdrop's doing.
    frame.Root->SetActive(false);
    Engine::Input::Click({5, 5});
    world.StepFrame();
    EXPECT_EQ(underClicks, 1);
}

TEST_F(PopupFrameTest, WithoutPopupComponentCloseHidesTheRoot) {
    UseLanguage("English");
    PopupFrame frame = PopupFrame::Build(canvas, "Frame", nullptr, {.CloseButton = false});
    world.StepFrame();
    frame.Animator->Play(PopupFrame::CloseState);
    // Half of the clip leaves the root shown. The full length stepped afterwards brings the total
    // to one and a half clips, well past the end.
    world.StepSeconds(PopupFrame::AnimationSeconds / 2);
    EXPECT_TRUE(frame.Root->ActiveSelf());
    world.StepSeconds(PopupFrame::AnimationSeconds);
    EXPECT_FALSE(frame.Root->ActiveSelf());
}

// The close button stands in the corner where the text starts.
TEST_F(PopupFrameTest, CloseButtonCornerFollowsTheTextDirection) {
    struct Case {
        const char* language;
        bool onTheRight;
    };
    for (const Case& c : {Case{"English", true}, Case{"Farsi", false}}) {
        // Both languages run in one world, so the manager's state is reset before the next
        // language is stored and a new manager added.
        Services::LocalizationManager::ResetForTests();
        UseLanguage(c.language);
        PopupFrame frame = PopupFrame::Build(canvas, c.language, nullptr);
        world.StepFrame();
        const float x = frame.CloseButton->Rect().AnchoredPosition.x;
        // The offset is measured from the middle, so a positive x means the right half: expected
        // in English, and not in Farsi.
        EXPECT_EQ(x > 0, c.onTheRight) << c.language;
        EXPECT_GT(frame.CloseButton->Rect().AnchoredPosition.y, 0) << c.language;
        // The frame is removed before the next language builds its own on the same canvas.
        Node::Destroy(frame.Root);
        world.StepFrame();
    }
}

TEST_F(PopupFrameTest, BodyAndButtonsSitInsideTheWindow) {
    UseLanguage("English");
    PopupFrame titled = PopupFrame::Build(canvas, "Titled", nullptr, {.WindowSize = {880, 640}, .TitleKey = "ok_button"});
    PopupFrame plain = PopupFrame::Build(canvas, "Plain", nullptr, {.WindowSize = {880, 640}});
    // The rectangles are placed by their centres, so an edge lies half the height away. A window
    // 640 high therefore reaches from -320 to 320, the limits used below.
    const auto top = [](Engine::RectTransform r) { return r.AnchoredPosition.y + r.SizeDelta.y / 2; };
    const auto bottom = [](Engine::RectTransform r) { return r.AnchoredPosition.y - r.SizeDelta.y / 2; };
    const Engine::RectTransform title = titled.Title->GetNode()->Rect();
    EXPECT_LE(top(titled.BodyRect(260)), bottom(title)) << "body under the title";
    // Without a title the body may start higher, yet still no higher than the window's top edge at
    // 320.
    EXPECT_GT(top(plain.BodyRect(260)), top(titled.BodyRect(260)));
    EXPECT_LE(top(plain.BodyRect(260)), 320);
    EXPECT_GE(bottom(titled.ButtonRect({340, 110})), -320);
    EXPECT_LE(titled.BodyRect(260).SizeDelta.x, 880);
}

} // namespace
} // namespace Quillmere::Ui

namespace Quillmere::Ui {
namespace {

// The window's scale through the clip, sampled every frame of a 60 Hz world.
std::vector<float> ScalesThrough(Engine::Testing::HeadlessWorld& world, Engine::Animator& animator, Node& window,
                                 const char* state, float seconds) {
    // Played before the first step, so the samples begin with the frame in which the clip is
    // entered.
    animator.Play(state);
    std::vector<float> scales;
    // Sampling goes on 0.05 s past the clip, so the last entry shows the scale at rest. A clip of
    // 0.3 s lasts 18 frames, and about three more follow.
    for (float t = 0; t < seconds + 0.05f; t += 1.0f / 60) {
        world.StepFrame();
        scales.push_back(window.Scale().x);
    }
    return scales;
}

TEST_F(PopupFrameTest, TheWindowOpensWithAnOvershootAndClosesAcceleratingToItsClosedScale) {
    Node* holder = canvas->CreateChild("Holder");
    PopupFrame frame = PopupFrame::Build(holder, "Frame", nullptr, {.AnimationSeconds = 0.3f, .ClosedScale = 0.8f});
    world.StepFrame();
    const std::vector<float> opening = ScalesThrough(world, *frame.Animator, *frame.Window, PopupFrame::StartState, 0.3f);
    ASSERT_FALSE(opening.empty());
    // The scale must rise above 1 on its way; the margin of 0.01 keeps rounding from passing as an
    // overshoot.
    EXPECT_GT(*std::max_element(opening.begin(), opening.end()), 1.01f) << "no overshoot: a plain linear grow";
    EXPECT_NEAR(opening.back(), 1.0f, 1e-5f);

    // Closing: slow at first, fast at the end, never past the closed scale.
    frame.Animator->Play(PopupFrame::CloseState);
    // A quarter of the 0.3 s clip. A linear close from 1 to 0.8 would stand at 1 - 0.2 * 0.25 =
    // 0.95 here, so an accelerating one must still be above that.
    world.StepSeconds(0.075);
    const float quarter = frame.Window->Scale().x;
    EXPECT_GT(quarter, 1.0f - 0.2f * 0.25f) << "a linear close would have shrunk a quarter of the way";
    EXPECT_GE(quarter, 0.8f);
}

} // namespace
} // namespace Quillmere::Ui
