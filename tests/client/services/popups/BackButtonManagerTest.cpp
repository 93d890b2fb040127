// The back key: front-most shown popup first (stable among equal orders), then the footer, then the quit question.

#include "PopupFixture.h"

namespace Quillmere::Services::Testing {
namespace {

struct BackOrderCase {
    const char* name;
    std::vector<bool> shown; // for First (order 5), Second (order 5), Third (order 1), registered in that order
    const char* expected;    // popup that gets the back key, or "" for none
};

class BackOrderTest : public PopupTest, public ::testing::WithParamInterface<BackOrderCase> {};

TEST_P(BackOrderTest, FrontMostShownPopupGetsTheKey) {
    std::vector<RecordingPopup*> popups = {AddPopup("First", 5), AddPopup("Second", 5), AddPopup("Third", 1)};
    world.StepFrame();
    for (std::size_t i = 0; i < popups.size(); ++i)
        popups[i]->GetNode()->SetActive(GetParam().shown[i]);
    PressBack();
    const std::vector<std::string> expected =
        std::string(GetParam().expected).empty() ? std::vector<std::string>{} : std::vector<std::string>{GetParam().expected};
    EXPECT_EQ(backLog, expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, BackOrderTest, ::testing::Values(
    BackOrderCase{"LatestOfEqualOrdersFirst", {true, true, true}, "Second"},
    BackOrderCase{"EarlierOfEqualOrdersWhenLatestHidden", {true, false, true}, "First"},
    BackOrderCase{"LowerOrderLast", {false, false, true}, "Third"},
    BackOrderCase{"NoneShown", {false, false, false}, ""}),
    [](const ::testing::TestParamInfo<BackOrderCase>& param) { return std::string(param.param.name); });

TEST_F(PopupTest, RegistrationSortsByOrderKeepingLatestFirstAmongEquals) {
    AddPopup("A", 5);
    AddPopup("B", 9);
    AddPopup("C", 5);
    world.StepFrame();
    std::vector<std::string> names;
    for (Popup* popup : BackButtonManager::Popups())
        names.push_back(popup->GetNode()->Name());
    // The dialog (order 100) registered first, on the first frame.
    EXPECT_EQ(names, (std::vector<std::string>{"DialogPopupManager", "B", "C", "A"}));
}

TEST_F(PopupTest, BackKeyClosesThePopupThroughItsCloseAnimation) {
    RecordingPopup* popup = AddPopup("Boosters", 10);
    auto* animator = popup->GetNode()->AddComponent<Engine::Animator>();
    Engine::AnimationClip close;
    close.Name = "Close";
    close.Length = 0.2f;
    close.Events.push_back({0.2f, "DisablePopup", [popup] { popup->DisablePopup(); }});
    animator->AddState(close);
    world.StepFrame();

    PressBack();
    EXPECT_TRUE(animator->IsInState("Close"));
    EXPECT_TRUE(popup->IsActive());
    EXPECT_FALSE(BackButtonManager::IsHome());
    world.StepSeconds(0.25);
    EXPECT_FALSE(popup->IsActive());
    EXPECT_TRUE(BackButtonManager::IsHome());
}

TEST_F(PopupTest, FooterTakesTheKeyBeforeTheQuitQuestion) {
    footer.consumes = true;
    PressBack();
    EXPECT_EQ(footer.presses, 1);
    EXPECT_FALSE(dialog->IsActive());
}

TEST_F(PopupTest, OnTheLobbyTheKeyAsksWhetherToQuit) {
    PressBack();
    EXPECT_EQ(footer.presses, 1);
    ASSERT_TRUE(dialog->IsActive());
    EXPECT_EQ(Text(Ui::DialogPopupLayout::TextName), "Do you want to leave the game?");
    EXPECT_TRUE(Shown("Dialog/Window/YesNoButtons"));
    EXPECT_FALSE(Shown(Ui::DialogPopupLayout::CloseButtonName));
    EXPECT_EQ(ButtonLabel(Ui::DialogPopupLayout::YesButtonName), "Leave");
    EXPECT_EQ(ButtonLabel(Ui::DialogPopupLayout::NoButtonName), "Stay");

    // The question is not dismissed by the back key, and the footer is not asked again. Looked at once a
    // closing animation would have ended: until then a dismissed dialog still counts as active.
    PressBack();
    FinishAnimations();
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_TRUE(Shown("Dialog/Window/YesNoButtons"));
    EXPECT_EQ(footer.presses, 1);

    Press(Ui::DialogPopupLayout::NoButtonName);
    FinishAnimations();
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_FALSE(Engine::Application::QuitRequested());
}

TEST_F(PopupTest, LeavingQuits) {
    PressBack();
    Press(Ui::DialogPopupLayout::YesButtonName);
    EXPECT_TRUE(Engine::Application::QuitRequested());
}

TEST_F(PopupTest, ANewScreenStartsWithAnEmptyList) {
    AddPopup("Old", 5);
    world.StepFrame();
    ASSERT_FALSE(BackButtonManager::Popups().empty());
    world.Root().CreateChild("NextScreenBackButtons")->AddComponent<BackButtonManager>();
    EXPECT_TRUE(BackButtonManager::Popups().empty());
}

TEST_F(PopupTest, DestroyedPopupLeavesTheList) {
    RecordingPopup* popup = AddPopup("Gone", 5);
    world.StepFrame();
    Engine::Node::Destroy(popup->GetNode());
    world.StepFrame();
    for (Popup* each : BackButtonManager::Popups())
        EXPECT_NE(each, popup);
    // Registering after the destruction sorts the list without touching the freed popup.
    AddPopup("New", 7);
    world.StepFrame();
    PressBack();
    EXPECT_EQ(backLog, (std::vector<std::string>{"New"}));
}

} // namespace
} // namespace Quillmere::Services::Testing
