// The countdown on the virtual clock: its text each second, the end action, hidden and re-shown views, the
// localised text with "#", and copies made from a template.

#include "client/account/time/ServerTimeManager.h"
#include "client/account/time/Timer.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/Localize.h"
#include "engine/support/Preferences.h"
#include "engine/ui/TextLabel.h"
#include "messages/DateTime.h"
#include "tests/client/account/time/TimeFixture.h"

#include <chrono>

namespace Quillmere::Account::Testing {
namespace {

using namespace std::chrono_literals;

// The table has a header row and one entry; the "#" in the entry is where the timer puts the time.
const char* TimerTable = "\"key\",\"english\",\"farsi\"\n"
                         "\"wheel_of_fortune_timer\",\"Next spin in #\",\"Next spin in #\"\n";

// Tests start a countdown on one timer, step the virtual clock, and read the label, the view's
// active state and the count of end actions. The view has a parent of its own, so a test can hide
// either the view itself or something above it.
class TimerTest : public TimeTest {
protected:
    TimerTest() {
        Engine::Preferences::Shared().DeleteAll();
        Services::LocalizationManager::ResetForTests();
        Services::LocalizationManager::UseTableTextForTests(TimerTable);
        // The timer sits on its own view, as the menu's countdowns do; the label is a child of the view.
        screen = world.Root().CreateChild("Screen");
        view = screen->CreateChild("TimerView");
        timer = view->AddComponent<Timer>();
        Engine::Node* labelNode = view->CreateChild("RemainingTime");
        label = labelNode->AddComponent<Engine::TextLabel>();
        // The timer is given the Localize component on the label's node, and the tests read the
        // result from the text label beside it.
        timer->SetRemainingTimeLocalize(labelNode->AddComponent<Services::Localize>());
        timer->SetTimerView(view);
        // One frame before the test begins, so the new components have started.
        world.StepFrame();
    }
    ~TimerTest() override { Services::LocalizationManager::ResetForTests(); }

    // Steps frames for `seconds` and notes every text the label showed, in order, each once per change.
    void Watch(double seconds) {
        // Measures by the clock instead of counting frames. The text is noted once before the
        // first step, so what Initialize writes straight away is not missed.
        const auto end = world.GetClock().UnscaledNanoseconds() + Engine::Clock::SecondsToNanoseconds(seconds);
        Note();
        while (world.GetClock().UnscaledNanoseconds() < end) {
            world.StepFrame();
            Note();
        }
    }
    void Note() {
        // Several frames pass within one second, so a text is added only when it differs from the
        // last one noted. An empty label is skipped.
        if (!label->Text().empty() && (shown.empty() || shown.back() != label->Text()))
            shown.push_back(label->Text());
    }

    // Notes how often and at what moment the action ran; the timer must not call it after the
    // fixture is gone.
    Timer::Action CountEnds() {
        return [this] {
            ++ends;
            endedAt = Now();
        };
    }

    Engine::Node* screen = nullptr;
    Engine::Node* view = nullptr;
    Timer* timer = nullptr;
    Engine::TextLabel* label = nullptr;
    std::vector<std::string> shown;
    int ends = 0;
    Engine::DateTime endedAt;
};

// At 3 seconds the end action runs and the view is hidden in place of showing 00:00:00, so three
// texts are seen and not four.
TEST_F(TimerTest, CountsDownOnceASecondAndEndsWithoutShowingZero) {
    const Engine::DateTime begin = Now();
    timer->Initialize(begin + 3s, CountEnds(), "");
    EXPECT_TRUE(timer->IsCounting());
    Watch(4);
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:03", "00:00:02", "00:00:01"}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endedAt, begin + 3s);
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_FALSE(timer->IsInitialized());
    EXPECT_FALSE(timer->IsCounting());
}

TEST_F(TimerTest, AnEndThatIsDueOrPastRunsTheActionAtOnceAndHidesTheView) {
    // Due now, past, a part-second past, and the year-1 placeholder of a text that did not parse.
    const std::vector<Engine::DateTime> cases = {Now(), Now() - 5s, Now() - 500ms, Engine::DateTime{}};
    for (const Engine::DateTime& end : cases) {
        SCOPED_TRACE(end.ToString());
        // The previous case hid the view and left its count behind, so each case starts from a
        // shown view, no ends and an empty label.
        view->SetActive(true);
        ends = 0;
        label->SetText("");
        timer->Initialize(end, CountEnds(), "");
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(label->Text(), "");
        EXPECT_FALSE(view->ActiveSelf());
        EXPECT_FALSE(timer->IsInitialized());
        // Stepping on shows that no leftover count runs the action a second time.
        world.StepSeconds(2);
        EXPECT_EQ(ends, 1);
    }
}

// A part second left is dropped from the text, so the last half second reads 00:00:00; the count still
// runs whole seconds, so the action runs just after the end moment, never before it.
TEST_F(TimerTest, APartSecondLeftIsDroppedFromTheTextAndTheActionNeverRunsEarly) {
    const Engine::DateTime begin = Now();
    const Engine::DateTime end = begin + 2500ms;
    timer->Initialize(end, CountEnds(), "");
    Watch(4);
    // The text is renewed after each whole second: 2.5 left reads 02, 1.5 reads 01, and 0.5 reads
    // 00. The next tick is at 3 seconds, half a second past the end, and runs the action.
    EXPECT_EQ(shown, (std::vector<std::string>{"00:00:02", "00:00:01", "00:00:00"}));
    EXPECT_EQ(ends, 1);
    EXPECT_GE(endedAt, end);
    EXPECT_EQ(endedAt, begin + 3s);
}

// 26 hours and 3 minutes reads 02:03:00, as the full day is left out of the text but still counts
// towards the end.
TEST_F(TimerTest, OnlyTheHoursBelowOneDayAreShown) {
    timer->Initialize(Now() + 24h + 2h + 3min, CountEnds(), "");
    EXPECT_EQ(label->Text(), "02:03:00");
    world.StepSeconds(1);
    EXPECT_EQ(label->Text(), "02:02:59");
}

// Parts of a second are cut, not rounded, so 1900 ms reads 00:00:01. Whole days fall away, so
// exactly 24 hours reads 00:00:00.
TEST_F(TimerTest, TheTimeTextHasTwoDigitsPerPartAndDropsDays) {
    struct FormatCase {
        Engine::Duration Remaining;
        const char* Text;
    };
    const FormatCase cases[] = {
        {1s, "00:00:01"},
        {1900ms, "00:00:01"},
        {59s, "00:00:59"},
        {60s, "00:01:00"},
        {1h, "01:00:00"},
        {23h + 59min + 59s, "23:59:59"},
        {24h, "00:00:00"},
        {24h + 2h + 3min, "02:03:00"},
        {72h + 12h + 5s, "12:00:05"},
    };
    for (const FormatCase& test : cases) {
        SCOPED_TRACE(test.Text);
        EXPECT_EQ(Timer::FormatRemainingTime(test.Remaining), test.Text);
    }
}

// 65 seconds is 00:01:05, and it replaces the "#" in the table's text. The other tests pass an
// empty key and get the bare time.
TEST_F(TimerTest, AKeyPutsTheTimeInPlaceOfItsPlaceholder) {
    timer->Initialize(Now() + 65s, CountEnds(), "wheel_of_fortune_timer");
    EXPECT_EQ(label->Text(), "Next spin in 00:01:05");
    world.StepSeconds(1);
    EXPECT_EQ(label->Text(), "Next spin in 00:01:04");
}

// The timer sits on the view it shows, so Initialize has to activate that view before it can
// count.
TEST_F(TimerTest, ATimerInitialisedWhileHiddenShowsItsViewAndCounts) {
    view->SetActive(false);
    timer->Initialize(Now() + 5s, CountEnds(), "");
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_TRUE(timer->IsCounting());
    EXPECT_EQ(label->Text(), "00:00:05");
}

// Initialize sets the view's own active flag, but the hidden parent keeps it inactive, so counting
// waits. The end moment is fixed all the same: 4 of the 10 seconds pass unseen and the first text
// is 00:00:06.
TEST_F(TimerTest, ATimerInitialisedUnderAHiddenParentStartsWhenItBecomesActive) {
    screen->SetActive(false);
    timer->Initialize(Now() + 10s, CountEnds(), "");
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_FALSE(timer->IsCounting());
    world.StepSeconds(4);
    EXPECT_EQ(label->Text(), "");

    screen->SetActive(true);
    EXPECT_TRUE(timer->IsCounting());
    EXPECT_EQ(label->Text(), "00:00:06");
}

// Hiding stops the count but keeps the end moment and the action. After 2 seconds shown and 5
// hidden, 3 of the 10 remain, which is worked out from the clock and not from the last text.
TEST_F(TimerTest, BeingHiddenStopsTheCountAndShowingItAgainRestartsFromTheClock) {
    timer->Initialize(Now() + 10s, CountEnds(), "");
    world.StepSeconds(2);
    EXPECT_EQ(label->Text(), "00:00:08");

    screen->SetActive(false);
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_TRUE(timer->IsInitialized());
    world.StepSeconds(5);
    screen->SetActive(true);
    EXPECT_EQ(label->Text(), "00:00:03");
    Watch(4);
    EXPECT_EQ(ends, 1);

    // The end passing while hidden runs the action when the timer is shown again.
    ends = 0;
    // The countdown that just ended hid the view, so it is shown again for the second part.
    view->SetActive(true);
    timer->Initialize(Now() + 3s, CountEnds(), "");
    screen->SetActive(false);
    world.StepSeconds(5);
    // The end passed 2 seconds ago, but a hidden timer does not act on it until it becomes active.
    EXPECT_EQ(ends, 0);
    screen->SetActive(true);
    EXPECT_EQ(ends, 1);
}

// Unlike hiding, stopping forgets the countdown: the end moment passes within the 5 seconds below
// and the action still does not run.
TEST_F(TimerTest, StopTimerHidesTheViewAndTheActionNeverRuns) {
    timer->Initialize(Now() + 3s, CountEnds(), "");
    world.StepSeconds(1);
    timer->StopTimer();
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_FALSE(timer->IsInitialized());
    world.StepSeconds(5);
    EXPECT_EQ(ends, 0);
    // Showing the view again does not revive a stopped countdown.
    view->SetActive(true);
    EXPECT_FALSE(timer->IsCounting());
}

// Called by hand with 30 seconds left, it ends the countdown exactly as running out would: action,
// stop and hidden view.
TEST_F(TimerTest, OnTimerEndRunsTheActionAndStops) {
    timer->Initialize(Now() + 30s, CountEnds(), "");
    timer->OnTimerEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_FALSE(view->ActiveSelf());
}

// The action calls Initialize on the timer that is just ending. The ending must not then hide the
// view or stop the count that the action has set up.
TEST_F(TimerTest, AnEndActionThatStartsANewCountdownKeepsItRunning) {
    int restarts = 0;
    // Refers to itself by reference so that it can pass itself on, and starts a new countdown only
    // on its first run; otherwise it would go on for ever.
    Timer::Action restart = [&] {
        ++restarts;
        if (restarts == 1)
            timer->Initialize(Now() + 2s, restart, "");
    };
    timer->Initialize(Now() + 1s, restart, "");
    world.StepSeconds(1);
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(timer->IsCounting());
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(label->Text(), "00:00:02");

    // Half a second more than the new countdown needs, so its end has surely been handled.
    world.StepSeconds(2.5);
    EXPECT_EQ(restarts, 2);
    EXPECT_FALSE(timer->IsCounting());
    EXPECT_FALSE(view->ActiveSelf());
    // One count at a time: nothing else is still running on the timer.
    world.StepSeconds(3);
    EXPECT_EQ(restarts, 2);

    // The same when the first end is already due at Initialize.
    restarts = 0;
    view->SetActive(true);
    // Here the action runs inside Initialize, so the second Initialize is nested in the first and
    // its countdown must survive the outer call's return.
    timer->Initialize(Now() - 1s, restart, "");
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(timer->IsCounting());
    timer->StopTimer();
    EXPECT_FALSE(timer->IsCounting());
    world.StepSeconds(3);
    EXPECT_EQ(restarts, 1);
}

// Hiding the badge leaves the card and its timer active, so showing the badge again cannot rely on
// the timer being re-enabled; Initialize has to do it. The timer here has no end action and no
// label.
TEST_F(TimerTest, AViewSeparateFromTheTimerIsShownAgainByTheNextCountdown) {
    Engine::Node* card = screen->CreateChild("Card");
    Engine::Node* badge = card->CreateChild("Badge");
    auto* cardTimer = card->AddComponent<Timer>();
    cardTimer->SetTimerView(badge);
    cardTimer->Initialize(Now() + 1s, nullptr, "");
    world.StepSeconds(1.5);
    ASSERT_FALSE(badge->ActiveSelf());

    cardTimer->Initialize(Now() + 5s, nullptr, "");
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_TRUE(cardTimer->IsCounting());
}

// The value is the end moment minus the current time, with parts of a second kept. It goes on
// after StopTimer and turns negative: 12.5 seconds into a 10-second countdown gives -2.5.
TEST_F(TimerTest, RemainingTimeReadsTheClock) {
    timer->Initialize(Now() + 10s, CountEnds(), "");
    world.StepSeconds(2.5);
    EXPECT_EQ(timer->RemainingTime(), 7500ms);
    timer->StopTimer();
    world.StepSeconds(10);
    EXPECT_EQ(timer->RemainingTime(), -2500ms);
}

// References to nodes inside the copied branch must lead to the copy's own nodes. Otherwise the
// copy would write to the template's label and hide the template's view.
TEST_F(TimerTest, ACopyFromATemplatePointsAtItsOwnViewAndLabel) {
    Engine::Node* copy = Engine::Node::Instantiate(*view, screen);
    auto* copied = copy->GetComponent<Timer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->TimerView(), copy);
    ASSERT_NE(copied->RemainingTimeLocalize(), nullptr);
    EXPECT_EQ(copied->RemainingTimeLocalize()->GetNode(), copy->Find("RemainingTime"));
    EXPECT_FALSE(copied->IsInitialized());

    copied->Initialize(Now() + 4s, nullptr, "");
    EXPECT_EQ(copy->Find("RemainingTime")->GetComponent<Engine::TextLabel>()->Text(), "00:00:04");
    // The template's label stays empty while the copy counts.
    EXPECT_EQ(label->Text(), "");
}

TEST_F(TimerTest, AServerTimeConvertedToLocalDrivesTheCountdown) {
    // The device runs 4 s ahead of the server, so a spin at 12:01:00 server time is 12:01:04 here.
    ServerTimeManager::Initialize("2030,1,1,12,0,0", 2s);
    timer->Initialize(ServerTimeManager::SyncTimeWithServer("2030,1,1,12,1,0"), CountEnds(), "");
    // From 12:00:05 on the device to 12:01:04 is 59 seconds.
    EXPECT_EQ(label->Text(), "00:00:59");
    // This fixture does not reset the static time difference or the hook, so the one test that
    // sets them puts them back.
    ServerTimeManager::SetTimeDifferenceBetweenServerClient(Engine::Duration::zero());
    Models::ServerDateTimeHook = nullptr;
}

} // namespace
} // namespace Quillmere::Account::Testing
