/*
 * Exercises the desktop notification service against a real file in a temporary directory, a
 * display that records what it is given, and a clock the test moves by hand. Building a second
 * service on the same directory plays the part of a restarted program, so what it reports must
 * have come from the file. Time passes only when a test changes the fixture's time, which makes
 * due times exact. The last test covers the fake service that stands in for the real one
 * elsewhere.
 */
#include "platform/notifications/DesktopNotificationService.h"
#include "platform/notifications/FakeNotificationService.h"


#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Quillmere::Platform {
namespace {

using namespace std::chrono_literals;
using TestSupport::TemporaryDirectory;

// Keeps a copy of each notification in the order of the Show calls, so tests can check both
// content and order.
struct RecordingDisplay final : NotificationDisplay {
    void Show(const LocalNotification& notification) override { shown.push_back(notification); }
    std::vector<LocalNotification> shown;
};

LocalNotification Reminder(int id, std::chrono::milliseconds delay, std::string text = "Come back") {
    LocalNotification n;
    n.Id = id;
    n.Delay = delay;
    n.Title = "Quillmere";
    n.Text = std::move(text);
    // Copied from n.Text because the parameter has just been moved from and no longer holds the
    // text reliably.
    n.Ticker = n.Text;
    n.SmallIcon = "anp_bell";
    n.LargeIcon = "app_icon";
    n.SmallIconTint = {0.26f, 0.54f, 1.0f, 1.0f};
    return n;
}

class DesktopNotificationTest : public ::testing::Test {
protected:
    DesktopNotificationService::Clock Clock() {
        // Captures the fixture, not the value, so a later change to the time is seen at once by
        // services that already exist.
        return [this] { return now; };
    }
    // Each call builds a fresh service over the same directory and display. State carries over
    // from one to the next through the stored file alone.
    std::unique_ptr<DesktopNotificationService> NewRun() {
        return std::make_unique<DesktopNotificationService>(DataFiles(directory.Path()), &display, Clock());
    }

    TemporaryDirectory directory;
    RecordingDisplay display;
    // A fixed start makes due times the same on each run of the tests.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1'700'000'000s);
};

TEST_F(DesktopNotificationTest, ScheduleIsKeptForALaterRunWhichCanCancelIt) {
    {
        auto first = NewRun();
        ASSERT_TRUE(first->Schedule(Reminder(24, 24h)));
        ASSERT_TRUE(first->Schedule(Reminder(31, 2h)));
    }
    // After one hour the reminders due at 2h and 24h are both still ahead, so loading must keep
    // the two of them.
    now += 1h;
    {
        auto second = NewRun();
        ASSERT_EQ(second->Scheduled().size(), 2u);
        second->CancelAll();
    }
    EXPECT_TRUE(NewRun()->Scheduled().empty());
}

TEST_F(DesktopNotificationTest, DelaysBeyondTheClocksRangeAreKeptFarAwayNotWrapped) {
    auto run = NewRun();
    // Adding the largest delay to the current time would overflow and could land in the past,
    // making the reminder due at once. The service has to hold it at a far future time instead.
    ASSERT_TRUE(run->Schedule(Reminder(31, std::chrono::milliseconds::max())));
    ASSERT_TRUE(run->Schedule(Reminder(42, std::chrono::milliseconds::min())));
    ASSERT_EQ(run->Scheduled().size(), 2u);
    EXPECT_GT(run->Scheduled()[0].Due, now + std::chrono::years(99));
    EXPECT_LT(run->Scheduled()[1].Due, now);
    // Only the one in the past is due.
    EXPECT_EQ(run->ShowDue(), 1);
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0].Id, 42);
}

TEST_F(DesktopNotificationTest, EveryParameterSurvivesTheFile) {
    LocalNotification original = Reminder(42, 90min, "Free booster ready — رایگان");
    original.Sound = false;
    original.Light = false;
    // The temporary service is destroyed at the end of this statement, so the next one has to read
    // everything back from the file.
    NewRun()->Schedule(original);

    const auto reloaded = NewRun()->Scheduled();
    ASSERT_EQ(reloaded.size(), 1u);
    const LocalNotification& n = reloaded[0].Notification;
    EXPECT_EQ(n.Id, 42);
    EXPECT_EQ(n.Text, original.Text);
    EXPECT_EQ(n.Ticker, original.Ticker);
    EXPECT_FALSE(n.Sound);
    // Left at its default here while the other two switches are turned off, so a mix-up between
    // the three flags would show.
    EXPECT_TRUE(n.Vibration);
    EXPECT_FALSE(n.Light);
    EXPECT_EQ(n.SmallIcon, "anp_bell");
    EXPECT_EQ(n.LargeIcon, "app_icon");
    EXPECT_FLOAT_EQ(n.SmallIconTint.G, 0.54f);
    // The due time is stored as a point in time: reloading must not start the 90 minutes again.
    EXPECT_EQ(reloaded[0].Due, now + 90min);
}

TEST_F(DesktopNotificationTest, SchedulingAnIdAgainReplacesIt) {
    auto run = NewRun();
    run->Schedule(Reminder(41, 10min, "first"));
    run->Schedule(Reminder(41, 20min, "second"));
    ASSERT_EQ(run->Scheduled().size(), 1u);
    EXPECT_EQ(run->Scheduled()[0].Notification.Text, "second");
    EXPECT_EQ(run->Scheduled()[0].Due, now + 20min);
}

TEST_F(DesktopNotificationTest, DueNotificationsAreShownOnceInOrderAndLogged) {
    // Created before the service so that its messages are captured from the start.
    TestSupport::LogCapture log;
    auto run = NewRun();
    run->Schedule(Reminder(25, 20s, "later"));
    run->Schedule(Reminder(24, 10s, "sooner"));
    run->Schedule(Reminder(31, -5s, "already due"));

    EXPECT_EQ(run->ShowDue(), 1);
    // Nine seconds in, the reminder for 10s is not yet due. The next step brings the total to 24s,
    // past both 10s and 20s, so two are shown together.
    now += 9s;
    EXPECT_EQ(run->ShowDue(), 0);
    now += 15s;
    EXPECT_EQ(run->ShowDue(), 2);
    EXPECT_EQ(run->ShowDue(), 0);

    ASSERT_EQ(display.shown.size(), 3u);
    EXPECT_EQ(display.shown[0].Text, "already due");
    // Scheduled after "later" but due before it: the order shown follows due time, not the order
    // of scheduling.
    EXPECT_EQ(display.shown[1].Text, "sooner");
    EXPECT_EQ(display.shown[2].Text, "later");
    EXPECT_TRUE(log.Contains("Local notification 24: Quillmere - sooner"));
    EXPECT_TRUE(NewRun()->Scheduled().empty()); // shown ones are gone from the file too
}

TEST_F(DesktopNotificationTest, WithoutADisplayDueOnesAreStillLoggedAndForgotten) {
    // A null display is a valid setup. The due reminder still counts in the result of ShowDue and
    // is still removed.
    DesktopNotificationService headless(DataFiles(directory.Path()), nullptr, Clock());
    headless.Schedule(Reminder(24, 0s));
    EXPECT_EQ(headless.ShowDue(), 1);
    EXPECT_TRUE(headless.Scheduled().empty());
}

TEST_F(DesktopNotificationTest, NotificationsThatFellDueWhileClosedAreDroppedNotShown) {
    NewRun()->Schedule(Reminder(24, 1min));
    NewRun()->Schedule(Reminder(25, 3h));
    // Two hours on, the 1min reminder has passed and the 3h one has not. The new run drops the
    // first while loading, so ShowDue finds nothing to show.
    now += 2h;
    auto later = NewRun();
    ASSERT_EQ(later->Scheduled().size(), 1u);
    EXPECT_EQ(later->Scheduled()[0].Notification.Id, 25);
    EXPECT_EQ(later->ShowDue(), 0);
    EXPECT_TRUE(display.shown.empty());
}

TEST_F(DesktopNotificationTest, UnreadableFileStartsEmptyAndIsRepaired) {
    // Four kinds of damage: text that does not parse, an entry whose id has the wrong type, a list
    // where an object belongs, and an empty file.
    for (const char* damaged : {"{not json", "{\"scheduled\": [{\"id\": \"x\"}]}", "[]", ""}) {
        // Opening the stream truncates the file, which also clears the reminder stored by the
        // previous round.
        std::ofstream(directory.Path() / DesktopNotificationService::FileName) << damaged;
        auto run = NewRun();
        EXPECT_TRUE(run->Scheduled().empty()) << damaged;
        ASSERT_TRUE(run->Schedule(Reminder(24, 1h))) << damaged;
        // A further run reads the reminder back, which proves the damaged file was replaced by a
        // usable one.
        EXPECT_EQ(NewRun()->Scheduled().size(), 1u) << damaged;
    }
}

TEST_F(DesktopNotificationTest, ScheduleThatCannotBeStoredIsReported) {
    // A plain file in the directory's place makes storing fail whatever rights the user running
    // the tests has.
    std::ofstream(directory.Path() / "occupied") << "a file where a directory should be";
    DesktopNotificationService run(DataFiles(directory.Path() / "occupied"), &display, Clock());
    const auto result = run.Schedule(Reminder(24, 1h));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error(), NotificationError::StoreFailed);
}

TEST_F(DesktopNotificationTest, PermissionIsGrantedOnTheDesktop) {
    // Starts empty, so a callback that did not run is told apart from one that answered false.
    std::optional<bool> answer;
    NewRun()->RequestPermission([&](bool granted) { answer = granted; });
    EXPECT_EQ(answer, true);
}

TEST(FakeNotificationServiceTest, RecordsAndFailsOnCommand) {
    FakeNotificationService service;
    EXPECT_TRUE(service.Schedule(Reminder(24, 1h)));
    EXPECT_TRUE(service.Schedule(Reminder(24, 2h, "again")));
    EXPECT_EQ(service.Scheduled().size(), 1u);
    EXPECT_EQ(service.Scheduled().at(24).Text, "again");

    service.FailScheduling(NotificationError::PermissionDenied);
    EXPECT_EQ(service.Schedule(Reminder(25, 1h)).Error(), NotificationError::PermissionDenied);
    EXPECT_FALSE(service.Scheduled().contains(25));

    service.SetPermissionAnswer(false);
    // Starts as the opposite of the expected answer, so the check fails if the callback is not
    // called.
    bool granted = true;
    service.RequestPermission([&](bool answer) { granted = answer; });
    EXPECT_FALSE(granted);
    service.CancelAll();
    EXPECT_TRUE(service.Scheduled().empty());
    // The refused call counts too: two accepted for id 24 and one refused for id 25 make three.
    EXPECT_EQ(service.ScheduleCalls(), 3);
    EXPECT_EQ(service.CancelAllCalls(), 1);
}

} // namespace
} // namespace Quillmere::Platform
