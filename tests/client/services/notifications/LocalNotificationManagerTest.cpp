/*
 * Drives the notification manager through main menu loads on a virtual clock and checks what it
 * schedules, cancels and logs. An AppRun stands for one run of the app, while the fixture owns the
 * fake service and the log, so a schedule made in one run is still there when the next begins.
 * Most tests open the main menu first, because that creates the manager and makes it schedule its
 * reminders, and then call its setters through Manager::Instance(). The last test checks the text
 * form of time spans without any world.
 */
#include "client/services/localization/LocalizationManager.h"
#include "client/services/notifications/LocalNotificationManager.h"
#include "client/services/notifications/TimeSpanText.h"
#include "engine/support/Preferences.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"
#include "platform/Services.h"
#include "platform/notifications/FakeNotificationService.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Services::Testing {
namespace {

using namespace std::chrono_literals;
using Manager = LocalNotificationManager;

// The virtual "now" at which a run begins. Expected dates follow from it: 24 hours later is
// 2024-03-11 12:00:00, 72 hours later 2024-03-13 12:00:00.
const Engine::DateTime Start{2024, 3, 10, 12, 0, 0};

// One run of the app: a world whose main menu holds a notification manager, over a notification service
// that outlives the run, as the device's schedule does.
class AppRun {
public:
    // Resets the manager's per-run state, so building a second AppRun in the same process acts as
    // a restart. The screens are only registered here; their nodes appear when Open loads them,
    // after the clock has been set to Start.
    explicit AppRun(Platform::NotificationService& service) {
        Manager::ResetRunForTests();
        world.GetClock().UseVirtualNow(Start);
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<LocalizationManager>();
        Engine::Screens::Register("Loading", [](Engine::Node& root) { root.CreateChild("Status"); });
        Engine::Screens::Register("Game", [](Engine::Node& root) { root.CreateChild("Board"); });
        // The lambda keeps a reference to the service, so the service must outlive this world.
        // Loading the menu again runs the lambda again and adds another manager component.
        Engine::Screens::Register("MainMenu", [&service](Engine::Node& root) {
            root.CreateChild("LocalNotificationManager")->AddComponent<Manager>(&service);
        });
    }

    // Steps two frames after asking for the screen, so that the checks after it see what the
    // screen's components did once they had run.
    void Open(const char* screen) {
        Engine::Screens::Load(screen);
        world.StepFrames(2);
    }

    Engine::Testing::HeadlessWorld world;
};

class LocalNotificationTest : public ::testing::Test {
protected:
    // Preferences are shared by the whole process, so leftovers are wiped first. The language is
    // stored before a test creates a LocalizationManager, because the expected texts are the
    // English ones.
    void SetUp() override {
        Engine::Preferences::Shared().DeleteAll();
        Engine::Preferences::Shared().SetString(LocalizationManager::LanguagePreferenceKey, "English");
        LocalizationManager::ResetForTests();
    }

    // The test body's worlds are already gone here. What remains is process-wide state, which
    // would otherwise leak into the next test.
    void TearDown() override {
        LocalizationManager::ResetForTests();
        Engine::Preferences::Shared().DeleteAll();
        Manager::ResetRunForTests();
    }

    // `line` is "<level> <text>", as "debug SetNotShowingUpNotifs".
    bool Logged(const std::string& line) const {
        // Compares whole lines, level included, so a message logged at another level or with extra
        // text does not count.
        const std::vector<std::string> lines = log.Tagged();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    // An id that was not scheduled makes at() throw, which fails the test instead of yielding an
    // empty notification.
    const Platform::LocalNotification& Scheduled(int id) const { return service.Scheduled().at(id); }

    TestSupport::LogCapture log;
    Platform::FakeNotificationService service;
};

TEST_F(LocalNotificationTest, FirstMainMenuLoadCancelsThePreviousRunsAndSchedulesTheReminders) {
    AppRun run(service);
    run.Open("Loading");
    EXPECT_EQ(service.CancelAllCalls(), 0);
    EXPECT_EQ(service.ScheduleCalls(), 0);

    run.Open("MainMenu");
    // The cancel is expected even though nothing was scheduled before: the device may still hold
    // notices from an earlier run.
    EXPECT_EQ(service.CancelAllCalls(), 1);
    EXPECT_TRUE(Manager::NotifsAreSet());
    // Stops the test here if a reminder is missing, since the loop below looks both up by id.
    ASSERT_EQ(service.Scheduled().size(), 2u);

    struct Expected {
        int Id;
        std::chrono::milliseconds Delay;
        const char* Text;
        const char* ShownAt;
    };
    const Expected reminders[] = {
        {24, 24h, "Your tower is waiting for you! Come back for a quick battle.", "2024-03-11 12:00:00"},
        {25, 72h, "Your rivals are rolling the dice without you. Jump back in!", "2024-03-13 12:00:00"},
    };
    for (const Expected& e : reminders) {
        SCOPED_TRACE(e.Id);
        const auto& notification = Scheduled(e.Id);
        EXPECT_EQ(notification.Delay, e.Delay);
        EXPECT_EQ(notification.Title, "Quillmere");
        EXPECT_EQ(notification.Text, e.Text);
        EXPECT_EQ(notification.Ticker, e.Text);
        EXPECT_TRUE(notification.Sound && notification.Vibration && notification.Light);
        EXPECT_EQ(notification.SmallIcon, "anp_bell");
        EXPECT_EQ(notification.LargeIcon, "app_icon");
        EXPECT_FLOAT_EQ(notification.SmallIconTint.R, 0.26f);
        EXPECT_FLOAT_EQ(notification.SmallIconTint.G, 0.54f);
        EXPECT_FLOAT_EQ(notification.SmallIconTint.B, 1);
        EXPECT_FLOAT_EQ(notification.SmallIconTint.A, 1);
        EXPECT_TRUE(Logged(std::string("debug [[[[[LocalNotif]]]]] ") + e.ShownAt));
    }
    EXPECT_TRUE(Logged("debug SetNotShowingUpNotifs"));
    EXPECT_EQ(service.PermissionRequests(), 1);
}

// Two managers are created by the time the menu has loaded, the persistent one and the menu's own.
// One cancel and two reminders show that the work is done once per run, not once per manager.
TEST_F(LocalNotificationTest, OnlyTheMainMenuLoadSchedulesEvenForAManagerThatHearsEveryScreen) {
    AppRun run(service);
    // A manager that outlives screens hears the other screens load too.
    run.world->PersistentRoot().CreateChild("LocalNotificationManager")->AddComponent<Manager>(&service);
    for (const char* screen : {"Loading", "Game"}) {
        SCOPED_TRACE(screen);
        run.Open(screen);
        EXPECT_EQ(service.CancelAllCalls(), 0);
        EXPECT_EQ(service.ScheduleCalls(), 0);
        EXPECT_FALSE(Manager::NotifsAreSet());
    }
    run.Open("MainMenu");
    EXPECT_EQ(service.CancelAllCalls(), 1);
    EXPECT_EQ(service.Scheduled().size(), 2u);
}

TEST_F(LocalNotificationTest, LaterMainMenuLoadsOfTheSameRunLeaveTheScheduleAlone) {
    AppRun run(service);
    run.Open("MainMenu");
    Manager::Instance()->SetBoosterFreeNotif(Start + 2h);
    run.Open("Game");
    run.Open("MainMenu");
    run.Open("MainMenu");

    EXPECT_EQ(service.CancelAllCalls(), 1);
    EXPECT_EQ(service.ScheduleCalls(), 3); // two reminders and the free-booster notice
    // A second cancel on a later menu load would have removed this notice, because only the
    // reminders are scheduled again on their own.
    EXPECT_EQ(service.Scheduled().count(42), 1u);
    ASSERT_NE(Manager::Instance(), nullptr);
}

TEST_F(LocalNotificationTest, RestartCancelsEverythingOfTheEarlierRunAndSchedulesNewReminders) {
    {
        AppRun first(service);
        first.Open("MainMenu");
        Manager::Instance()->SetWheelOfFortuneNotif(Start + 8h);
        Manager::Instance()->SetBoosterReadyNotif(Start + 30min);
        // Two reminders, the wheel and the advert booster make four.
        ASSERT_EQ(service.Scheduled().size(), 4u);
    }
    AppRun second(service);
    second.Open("Loading");
    EXPECT_EQ(service.Scheduled().size(), 4u); // nothing changes before the main menu
    second.Open("MainMenu");
    // The counter belongs to the shared service and adds up over both runs, one cancel for each.
    EXPECT_EQ(service.CancelAllCalls(), 2);
    ASSERT_EQ(service.Scheduled().size(), 2u);
    EXPECT_EQ(service.Scheduled().count(24), 1u);
    EXPECT_EQ(service.Scheduled().count(25), 1u);
}

TEST_F(LocalNotificationTest, ReadinessNoticesUseTheirIdKeyAndTheTimeLeft) {
    struct Case {
        const char* Name;
        // A pointer to member lets one loop drive the three setters, which share a signature.
        void (Manager::*Set)(const Engine::DateTime&);
        Engine::Duration ReadyIn;
        int Id;
        const char* Text;
        const char* Log;
    };
    // The log text puts days before a dot and drops them when zero: 26h + 5s is 1 day, 2 hours and
    // 5 seconds, so 1.02:00:05. The last two cases share id 42, so the later one must replace the
    // earlier: its delay has to read -5 minutes, not 1500 ms. A time just past is still scheduled,
    // with its negative delay unchanged.
    const Case cases[] = {
        {"wheel", &Manager::SetWheelOfFortuneNotif, 90min, 31, "The wheel of fortune is ready. Spin it for free!",
            "debug [[[[[LocalNotif]]]]] localnotif_wheel 01:30:00"},
        {"advert booster", &Manager::SetBoosterReadyNotif, 26h + 5s, 41,
            "A new video is ready. Watch it and get a free booster!",
            "debug [[[[[LocalNotif]]]]] localnotif_booster_remind 1.02:00:05"},
        {"free booster", &Manager::SetBoosterFreeNotif, 1500ms, 42, "Your free booster is ready. Come and get it!",
            "debug [[[[[LocalNotif]]]]] localnotif_booster_free 00:00:01.5000000"},
        {"ready time already past", &Manager::SetBoosterFreeNotif, -5min, 42,
            "Your free booster is ready. Come and get it!",
            "debug [[[[[LocalNotif]]]]] localnotif_booster_free -00:05:00"},
    };
    AppRun run(service);
    run.Open("MainMenu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The delay counts from the moment of the call, not from when the run began.
        run.world.StepSeconds(10);
        // Read after the step and with no frame before the setter call, so the delay can be
        // compared exactly.
        const Engine::DateTime now = run.world.GetClock().Now();
        (Manager::Instance()->*c.Set)(now + c.ReadyIn);
        const auto& notification = Scheduled(c.Id);
        EXPECT_EQ(notification.Delay, c.ReadyIn);
        EXPECT_EQ(notification.Title, "Quillmere");
        EXPECT_EQ(notification.Text, c.Text);
        EXPECT_TRUE(Logged(c.Log)) << c.Log;
    }
}

// Together with the readiness cases this brackets the accepted range: 5 minutes past is scheduled
// but two days past is not, and 26 hours ahead is scheduled but 400 days is not.
TEST_F(LocalNotificationTest, PlaceholderReadyTimesScheduleNothing) {
    struct Case {
        const char* Name;
        Engine::DateTime Ready;
    };
    // Far-off years are what the server's placeholders and unreadable stamps turn into; 400 days ahead and two
    // days past are no moments a countdown of this game names either.
    const Case cases[] = {
        {"year 9999", Engine::DateTime{9999, 12, 31, 23, 59, 59}},
        {"year 2999", Engine::DateTime{2999, 1, 1, 0, 0, 0}},
        {"year 1", Engine::DateTime{}},
        {"400 days ahead", Start + 400 * 24h},
        {"two days past", Start - 48h},
    };
    AppRun run(service);
    run.Open("MainMenu");
    // Taken after the menu load, so the reminders are the baseline and any growth comes from the
    // setters.
    const std::size_t reminders = service.Scheduled().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Manager::Instance()->SetWheelOfFortuneNotif(c.Ready);
        Manager::Instance()->SetBoosterReadyNotif(c.Ready);
        Manager::Instance()->SetBoosterFreeNotif(c.Ready);
        EXPECT_EQ(service.Scheduled().size(), reminders);
        // The log keeps lines from earlier cases, but the line holds the case's own date, so an
        // earlier case cannot satisfy it.
        EXPECT_TRUE(Logged("debug [[[[[LocalNotif]]]]] localnotif_booster_free not scheduled: " + c.Ready.ToString() +
                           " is no moment to remind of"));
    }
}

TEST_F(LocalNotificationTest, EmptyTextsStillGiveANotificationWithBlanks) {
    // The English texts are empty; the table format cannot end a line with an empty field.
    LocalizationManager::UseTableTextForTests("\"key\",\"english\",\"farsi\"\n"
                                              "\"gamename\",\"\",\"x\"\n"
                                              "\"localnotif_wheel\",\"\",\"x\"\n");
    // Built after the table text is replaced, so the localisation manager it creates works with
    // that table.
    AppRun run(service);
    run.Open("MainMenu");
    Manager::Instance()->SetWheelOfFortuneNotif(Start + 1h);
    // The table has no row for the texts of 24 and 25, so a missing key must end as a single blank
    // just as an empty text does.
    for (int id : {24, 25, 31}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Scheduled(id).Title, " ");
        EXPECT_EQ(Scheduled(id).Text, " ");
        EXPECT_EQ(Scheduled(id).Ticker, " ");
    }
}

TEST_F(LocalNotificationTest, AFailedScheduleIsLoggedAndTheNextOneStillGoesOut) {
    AppRun run(service);
    // Must come before the menu opens, since the reminders are scheduled during that load. The
    // failure stays in force until it is cleared with nullopt below.
    service.FailScheduling(Platform::NotificationError::PermissionDenied);
    run.Open("MainMenu");
    EXPECT_TRUE(Logged("error Failed sending local notification: PermissionDenied"));
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_TRUE(Manager::NotifsAreSet()); // a failure is not retried at the next menu load

    service.FailScheduling(std::nullopt);
    Manager::Instance()->SetWheelOfFortuneNotif(Start + 1h);
    EXPECT_EQ(service.Scheduled().count(31), 1u);
}

TEST_F(LocalNotificationTest, WithoutAServiceNothingIsScheduledAndTheFailureIsLogged) {
    Engine::Testing::HeadlessWorld world;
    auto* manager = world.Root().CreateChild("Notifications")->AddComponent<Manager>(nullptr);
    world.StepFrame();
    // One hour ahead is an acceptable ready time, so the missing service is what stops this
    // notice.
    manager->SetBoosterFreeNotif(world.GetClock().Now() + 1h);
    EXPECT_TRUE(Logged("error Failed sending local notification: no notification service"));
}

TEST_F(LocalNotificationTest, WithoutAGivenServiceTheProcessServiceSchedules) {
    Platform::Services& process = Platform::Services::Current();
    const Platform::Services saved = process;
    process.Notifications = &service;
    {
        Engine::Testing::HeadlessWorld world;
        world.GetClock().UseVirtualNow(Start);
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<LocalizationManager>();
        // AppRun is not used because its menu hands the manager a service; here the manager is
        // added without one and has to find the process-wide service.
        Engine::Screens::Register("MainMenu", [](Engine::Node& root) {
            root.CreateChild("LocalNotificationManager")->AddComponent<Manager>();
        });
        Engine::Screens::Load("MainMenu");
        world.StepFrames(2);
        ASSERT_NE(Manager::Instance(), nullptr);
        Manager::Instance()->SetWheelOfFortuneNotif(world.GetClock().Now() + 90min);
    }
    process = saved;

    EXPECT_EQ(service.PermissionRequests(), 1);
    EXPECT_EQ(service.CancelAllCalls(), 1);
    // Two reminders and the wheel notice, still held by the service after the world has gone.
    ASSERT_EQ(service.Scheduled().size(), 3u);
    EXPECT_EQ(Scheduled(31).Delay, 90min);
    EXPECT_TRUE(Logged("debug [[[[[LocalNotif]]]]] localnotif_wheel 01:30:00"));
}

TEST(TimeSpanTextTest, FormatsLikeTheLogLinesShowTimeSpans) {
    struct Case {
        Engine::Duration Span;
        const char* Text;
    };
    // Days and the fraction appear only when they are not zero, the fraction has seven digits, and
    // a single minus sign leads the whole text. One millisecond short of 24 hours must not round
    // up to a day. The minimum duration has no positive counterpart in its own type, so its
    // magnitude cannot be had by plain negation.
    const Case cases[] = {
        {0ms, "00:00:00"},
        {59s, "00:00:59"},
        {72h, "3.00:00:00"},
        {24h - 1ms, "23:59:59.9990000"},
        {-(90min + 250ms), "-01:30:00.2500000"},
        {Engine::Duration::min(), "-106751991167.07:12:55.8080000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(TimeSpanText::Format(c.Span), c.Text);
    }
}

} // namespace
} // namespace Quillmere::Services::Testing
