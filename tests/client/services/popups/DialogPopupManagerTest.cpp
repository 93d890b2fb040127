// The dialog's messages and questions, their buttons and actions, and the two indicators.

#include "PopupFixture.h"

namespace Quillmere::Services::Testing {
namespace {

// Pressing the button runs the action at once but only starts the closing animation. That is why
// the count is checked before the animation finishes, and the active state on both sides of it.
TEST_F(PopupTest, MessageWithCloseButtonRunsItsActionAndCloses) {
    int closed = 0;
    dialog->ShowMessageWithCloseButton("dialog_popup_server_error", [&] { ++closed; });
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_EQ(Text(Ui::DialogPopupLayout::TextName), "Something went wrong.\nPlease try again.");
    EXPECT_TRUE(Shown(Ui::DialogPopupLayout::CloseButtonName));
    EXPECT_FALSE(Shown("Dialog/Window/YesNoButtons"));

    Press(Ui::DialogPopupLayout::CloseButtonName);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(dialog->IsActive()); // until the closing animation ends
    FinishAnimations();
    EXPECT_FALSE(dialog->IsActive());
}

TEST_F(PopupTest, ServerErrorIsTheServerErrorMessageWithACloseButton) {
    DialogPopupManager::ShowServerError();
    ASSERT_TRUE(dialog->IsActive());
    EXPECT_EQ(Text(Ui::DialogPopupLayout::TextName), "Something went wrong.\nPlease try again.");
    EXPECT_TRUE(Shown(Ui::DialogPopupLayout::CloseButtonName));
    EXPECT_FALSE(Shown("Dialog/Window/YesNoButtons"));
    // The trace carries the message key, so the exact one-element list also shows that the static
    // call puts the message up once and not twice.
    EXPECT_EQ(Traces(), std::vector<std::string>{"dialog dialog_popup_server_error"});
}

// The message takes the key for itself: its close action runs exactly once and the footer's count
// stays at 0.
TEST_F(PopupTest, BackKeyClosesAMessageLikeItsButton) {
    int closed = 0;
    dialog->ShowMessageWithCloseButton("dialog_popup_server_error", [&] { ++closed; });
    PressBack();
    FinishAnimations();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog->IsActive());
    EXPECT_EQ(footer.presses, 0);
}

TEST_F(PopupTest, ReplacementStringsFillTheMessage) {
    // The second argument here is a list of replacement strings rather than an action. Only the
    // presence of the string is checked, so the wording around it can change without breaking the
    // test.
    dialog->ShowMessageWithCloseButton("dialog_popup_google_signed_in", {"player@example.com"});
    EXPECT_NE(Text(Ui::DialogPopupLayout::TextName).find("player@example.com"), std::string::npos);
}

TEST_F(PopupTest, QuestionButtonsRunTheirActions) {
    struct Case {
        const char* button;
        int yes, no;
    };
    for (const Case& c : {Case{Ui::DialogPopupLayout::YesButtonName, 1, 0}, Case{Ui::DialogPopupLayout::NoButtonName, 0, 1}}) {
        // New counters for each row, so the Yes row's 1 cannot carry over into the No row. The
        // dialog itself is reused, which also shows that it can ask again after closing.
        int yes = 0, no = 0;
        dialog->ShowMessageWithOkNoButtons("gameplay_resign_text", "quit_game_leave_button", "quit_game_stay_button",
            [&] { ++yes; }, [&] { ++no; });
        Press(c.button);
        FinishAnimations();
        EXPECT_EQ(yes, c.yes) << c.button;
        EXPECT_EQ(no, c.no) << c.button;
        EXPECT_FALSE(dialog->IsActive());
    }
}

TEST_F(PopupTest, ShortQuestionUsesYesAndNoWithoutNoAction) {
    int yes = 0;
    // This overload takes neither labels nor an action for No, so both labels have to be defaults,
    // and No has to close the dialog with nothing of its own to run.
    dialog->ShowMessageWithOkNoButtons("gameplay_resign_text", [&] { ++yes; });
    EXPECT_EQ(ButtonLabel(Ui::DialogPopupLayout::YesButtonName), "Yes");
    EXPECT_EQ(ButtonLabel(Ui::DialogPopupLayout::NoButtonName), "No");
    Press(Ui::DialogPopupLayout::NoButtonName);
    FinishAnimations();
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(dialog->IsActive());
}

TEST_F(PopupTest, CustomLabelsDoNotOutliveTheirQuestion) {
    // The first question is never answered. The second replaces it while it is still open, so
    // "Leave" and "Stay" would remain on the buttons if showing a question did not set the labels
    // each time.
    dialog->ShowMessageWithOkNoButtons("dialog_popup_quit_game", "quit_game_leave_button", "quit_game_stay_button",
        nullptr, nullptr);
    dialog->ShowMessageWithOkNoButtons("gameplay_resign_text", nullptr);
    EXPECT_EQ(ButtonLabel(Ui::DialogPopupLayout::YesButtonName), "Yes");
    EXPECT_EQ(ButtonLabel(Ui::DialogPopupLayout::NoButtonName), "No");
}

TEST_F(PopupTest, LaterMessageReplacesAQuestionAndDropsItsActions) {
    int yes = 0, no = 0, closed = 0;
    dialog->ShowMessageWithOkNoButtons("dialog_popup_quit_game", "quit_game_leave_button", "quit_game_stay_button",
        [&] { ++yes; }, [&] { ++no; });
    // Shown straight over the open question, so both of its actions are still waiting when the
    // message takes the dialog over.
    dialog->ShowMessageWithCloseButton("dialog_popup_server_error", [&] { ++closed; });
    EXPECT_EQ(Text(Ui::DialogPopupLayout::TextName), "Something went wrong.\nPlease try again.");
    EXPECT_TRUE(Shown(Ui::DialogPopupLayout::CloseButtonName));
    EXPECT_FALSE(Shown("Dialog/Window/YesNoButtons"));

    // Whatever the old buttons would have done is gone.
    dialog->OnYesButtonClick();
    dialog->OnNoButtonClick();
    // The handlers are called directly because the Yes and No buttons are hidden by now. The
    // message's own action must stay untouched too: it belongs to the close button and must not be
    // reachable through the question's handlers.
    EXPECT_EQ(yes + no, 0);
    EXPECT_EQ(closed, 0);
}

TEST_F(PopupTest, ShowingAnyMessageHidesTheLoadingIndicator) {
    using Show = std::function<void(DialogPopupManager&)>;
    // One row for each way of showing a message. The last row ignores its argument, since the
    // static call finds the dialog by itself.
    const std::vector<std::pair<const char*, Show>> shows = {
        {"close button", [](DialogPopupManager& d) { d.ShowMessageWithCloseButton("dialog_popup_server_error"); }},
        {"close action", [](DialogPopupManager& d) { d.ShowMessageWithCloseButton("dialog_popup_server_error", [] {}); }},
        {"yes/no", [](DialogPopupManager& d) { d.ShowMessageWithOkNoButtons("dialog_popup_quit_game", [] {}); }},
        {"custom yes/no", [](DialogPopupManager& d) {
             d.ShowMessageWithOkNoButtons("dialog_popup_quit_game", "quit_game_leave_button", "quit_game_stay_button",
                 nullptr, nullptr);
         }},
        {"server error", [](DialogPopupManager&) { DialogPopupManager::ShowServerError(); }},
    };
    for (const auto& [name, show] : shows) {
        // Turned on again for every row, because the row before has just hidden it. The assertion
        // after it makes sure the later check sees a real change.
        dialog->EnableLoadingUI();
        ASSERT_TRUE(Shown(Ui::DialogPopupLayout::LoadingName));
        show(*dialog);
        EXPECT_FALSE(Shown(Ui::DialogPopupLayout::LoadingName)) << name;
        EXPECT_TRUE(dialog->IsActive()) << name;
    }
}

TEST_F(PopupTest, LoadingIndicatorIsIndependentOfTheDialog) {
    dialog->EnableLoadingUI();
    EXPECT_TRUE(Shown(Ui::DialogPopupLayout::LoadingName));
    EXPECT_FALSE(dialog->IsActive());
    dialog->DisableLoadingUI();
    EXPECT_FALSE(Shown(Ui::DialogPopupLayout::LoadingName));
}

TEST_F(PopupTest, ActionThatShowsANewMessageKeepsItShown) {
    // The Yes action puts up a message while the press that answers the question is still being
    // handled. The closing that belongs to that press must not take the new message down with it.
    dialog->ShowMessageWithOkNoButtons("dialog_popup_quit_game",
        [this] { dialog->ShowMessageWithCloseButton("dialog_popup_server_error"); });
    Press(Ui::DialogPopupLayout::YesButtonName);
    FinishAnimations();
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_EQ(Text(Ui::DialogPopupLayout::TextName), "Something went wrong.\nPlease try again.");
}

TEST_F(PopupTest, MessageShownWhileClosingStaysShown) {
    dialog->ShowMessageWithCloseButton("dialog_popup_server_error");
    Press(Ui::DialogPopupLayout::CloseButtonName);
    // One frame gets the closing animation under way, so the next message arrives in the middle of
    // it. Finishing the animations then goes past the point where the old closing would have
    // hidden the dialog.
    world.StepFrame();
    dialog->ShowMessageWithCloseButton("dialog_popup_connection_error");
    FinishAnimations();
    EXPECT_TRUE(dialog->IsActive());
}

TEST_F(PopupTest, UnknownKeyDoesNotLeaveTheOldMessageStanding) {
    dialog->ShowMessageWithCloseButton("dialog_popup_server_error");
    dialog->ShowMessageWithCloseButton("no_such_dialog_key");
    // A key without a text is shown as the key itself, so the user never reads the previous
    // message as if it were the new one.
    EXPECT_EQ(Text(Ui::DialogPopupLayout::TextName), "no_such_dialog_key");
}

TEST_F(PopupTest, EveryShownMessageIsTraced) {
    dialog->ShowMessageWithCloseButton("dialog_popup_server_error");
    // A null action is accepted, and the question is traced although the message before it was
    // never closed. The traces keep the order of showing.
    dialog->ShowMessageWithOkNoButtons("dialog_popup_quit_game", nullptr);
    EXPECT_EQ(Traces(), (std::vector<std::string>{"dialog dialog_popup_server_error", "dialog dialog_popup_quit_game"}));
}

TEST_F(PopupTest, ConnectionLostHidesAQuarterSecondAfterItsCloseAnimation) {
    auto* animator = Part(Ui::DialogPopupLayout::ConnectionLostName)->GetComponent<Engine::Animator>();
    dialog->EnableConnectionLostUI();
    EXPECT_TRUE(Shown(Ui::DialogPopupLayout::ConnectionLostName));
    EXPECT_TRUE(animator->IsInState("Start"));

    world.StepSeconds(1);
    dialog->DisableConnectionLostUI();
    EXPECT_TRUE(animator->IsInState("Close"));
    const double closedAt = world.GetClock().Time();
    // Steps frame by frame to catch the moment of hiding. The limit of one second ends the loop if
    // the indicator never hides, and the upper bound below then fails instead of the test hanging.
    while (Shown(Ui::DialogPopupLayout::ConnectionLostName) && world.GetClock().Time() < closedAt + 1)
        world.StepFrame();
    const double hiddenAfter = world.GetClock().Time() - closedAt;
    // The small tolerance absorbs rounding in the summed frame times. Hiding can only be seen on a
    // frame boundary, so up to two frames of delay are allowed: at 60 frames a second the window
    // would run from 0.25 to about 0.283 seconds.
    EXPECT_GE(hiddenAfter, 0.25 - 1e-6);
    EXPECT_LT(hiddenAfter, 0.25 + 2 * world.FrameDelta());
    EXPECT_EQ(Traces(), (std::vector<std::string>{"connection-lost on", "connection-lost off"}));
}

TEST_F(PopupTest, ConnectionLostShownAgainBeforeTheHideStaysShown) {
    dialog->EnableConnectionLostUI();
    dialog->DisableConnectionLostUI();
    world.StepSeconds(0.1);
    dialog->EnableConnectionLostUI();
    // The first hide was due 0.25 seconds after the disable call. This step ends at about 0.6
    // seconds, well past it, so a hide that was still pending would have shown itself.
    world.StepSeconds(0.5);
    EXPECT_TRUE(Shown(Ui::DialogPopupLayout::ConnectionLostName));
    EXPECT_TRUE(dialog->IsConnectionLostShown());
}

TEST_F(PopupTest, InstanceIsTheScreensDialog) {
    EXPECT_EQ(DialogPopupManager::Instance(), dialog);
    Engine::Node::Destroy(dialog->GetNode());
    // The frame lets the destruction take effect before the instance is asked for again.
    world.StepFrame();
    EXPECT_EQ(DialogPopupManager::Instance(), nullptr);
    DialogPopupManager::ShowServerError(); // no dialog: nothing to show, nothing breaks
    DialogPopupManager* next = Ui::DialogPopupLayout::Build(&world.Root());
    EXPECT_EQ(DialogPopupManager::Instance(), next);
}

TEST_F(PopupTest, ADialogThatHasNotWokenYetIsFoundOnTheScreen) {
    Engine::Node::Destroy(dialog->GetNode());
    world.StepFrame();
    // A screen may lay its dialog out under a part that is hidden until later.
    Engine::Node* hidden = world.Root().CreateChild("Hidden");
    hidden->SetActive(false);
    // Built under an inactive parent, this dialog has not woken, so it cannot have announced
    // itself as the instance. The lookup has to find it in the screen's tree.
    DialogPopupManager* sleeping = Ui::DialogPopupLayout::Build(hidden);
    ASSERT_EQ(DialogPopupManager::Instance(), sleeping);
    DialogPopupManager::ShowServerError();
    EXPECT_EQ(sleeping->GetNode()->Find(Ui::DialogPopupLayout::TextName)->GetComponent<Engine::TextLabel>()->Text(),
        "Something went wrong.\nPlease try again.");
}

} // namespace
} // namespace Quillmere::Services::Testing
