/*
 * Turns reminder and readiness moments into notifications and hands them to the platform's
 * service. Awake subscribes to screen loads, and the first main-menu load leads through
 * OnScreenLoaded to the two reminders. The three readiness setters share SetReadinessNotif, which
 * turns a date-time into a delay and drops implausible ones. Both paths end in CreateNotification,
 * which logs a failure instead of reporting it to the caller. Texts are looked up at scheduling
 * time, so they are in the language current at that moment.
 */
#include "client/services/notifications/LocalNotificationManager.h"

#include "client/common/ScreenId.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/notifications/TimeSpanText.h"
#include "engine/support/Log.h"
#include "engine/scene/ScreenManager.h"
#include "engine/scene/World.h"
#include "platform/Services.h"

#include <chrono>

namespace Quillmere::Services {

namespace {

// Per run of the app, not per manager: the main menu may bring a new manager each time it loads.
bool notifsAreSet = false;

// A key without a text in the current language yields an empty string, so this lets the
// notification go out with a blank instead.
std::string BlankIfEmpty(const std::string& text) { return text.empty() ? std::string(" ") : text; }

} // namespace

LocalNotificationManager::LocalNotificationManager(Platform::NotificationService* service) : service(service) {}

bool LocalNotificationManager::NotifsAreSet() { return notifsAreSet; }

void LocalNotificationManager::ResetRunForTests() { notifsAreSet = false; }

void LocalNotificationManager::Awake() {
    Slot::Register(this);
    // The world is remembered so that OnDestroy unsubscribes from the same one. Without a world
    // there is no subscription, and the reminders are then not scheduled by a screen load.
    subscribedWorld = GetWorld();
    if (subscribedWorld)
        screenLoadedSubscription = subscribedWorld->GetScreens().OnScreenLoaded().Subscribe(
            [this](const std::string& screenName) { OnScreenLoaded(screenName); });
}

void LocalNotificationManager::Start() {
    Platform::NotificationService* notifications = Service();
    if (!notifications)
        return;
    // The answer may come after this manager is gone, so it touches nothing of it.
    notifications->RequestPermission([](bool granted) {
        // The answer is only logged; no scheduling call in this class waits for it or checks it.
        if (!granted)
            PrintLocalNotifLog("permission to post notifications was not granted");
    });
}

void LocalNotificationManager::OnDestroy() {
    // The subscribed callback captures this manager, so it must be removed before the manager is
    // gone.
    if (subscribedWorld)
        subscribedWorld->GetScreens().OnScreenLoaded().Unsubscribe(screenLoadedSubscription);
    subscribedWorld = nullptr;
    Slot::Clear(this);
}

void LocalNotificationManager::OnScreenLoaded(const std::string& screenName) {
    if (ScreenIdFromName(screenName) != ScreenId::MainMenu || notifsAreSet)
        return;
    // Raised before the service is looked up, so a run without a service counts as done and later
    // main-menu loads do not try again.
    notifsAreSet = true;
    // Cancelling has to come before SetNotShowingUpNotifs; afterwards it would remove the
    // reminders just scheduled.
    if (Platform::NotificationService* notifications = Service())
        notifications->CancelAll();
    SetNotShowingUpNotifs();
}

void LocalNotificationManager::SetNotShowingUpNotifs() {
    Log::Debug("SetNotShowingUpNotifs");
    const std::string title = LocalizationManager::GetLocalizedValue(TitleKey);
    // Used only for the two log lines, which show the expected local times; the service itself is
    // given the delays.
    const Engine::DateTime now = Now();

    PrintLocalNotifLog((now + FirstReminderDelay).ToString());
    CreateNotification(FirstReminderId, FirstReminderDelay, title,
        LocalizationManager::GetLocalizedValue(FirstReminderKey));

    PrintLocalNotifLog((now + SecondReminderDelay).ToString());
    CreateNotification(SecondReminderId, SecondReminderDelay, title,
        LocalizationManager::GetLocalizedValue(SecondReminderKey));
}

void LocalNotificationManager::SetWheelOfFortuneNotif(const Engine::DateTime& readyDateTime) {
    SetReadinessNotif(WheelReadyId, WheelReadyKey, readyDateTime);
}

void LocalNotificationManager::SetBoosterReadyNotif(const Engine::DateTime& readyDateTime) {
    SetReadinessNotif(BoosterReadyId, BoosterReadyKey, readyDateTime);
}

void LocalNotificationManager::SetBoosterFreeNotif(const Engine::DateTime& readyDateTime) {
    SetReadinessNotif(BoosterFreeId, BoosterFreeKey, readyDateTime);
}

void LocalNotificationManager::SetReadinessNotif(int id, std::string_view bodyKey,
    const Engine::DateTime& readyDateTime) {
    const Engine::Duration delay = readyDateTime - Now();
    // Both bounds are inclusive. A moment 3 hours ahead gives a delay of 3 hours and passes; one 2
    // hours ago gives -2 hours and also passes, with the negative delay handed on as it is. One 30
    // hours ago is beyond the 24-hour lag, and one 400 days ahead is beyond the 366-day lead, so
    // both are only logged.
    if (delay > MaxReadinessLead || delay < -Engine::Duration(MaxReadinessLag)) {
        PrintLocalNotifLog(std::string(bodyKey) + " not scheduled: " + readyDateTime.ToString() +
                           " is no moment to remind of");
        return;
    }
    CreateNotification(id, delay, LocalizationManager::GetLocalizedValue(TitleKey),
        LocalizationManager::GetLocalizedValue(bodyKey));
    // States the delay that was asked for; if scheduling failed, CreateNotification has already
    // logged an error before this line.
    PrintLocalNotifLog(std::string(bodyKey) + " " + TimeSpanText::Format(delay));
}

void LocalNotificationManager::CreateNotification(int id, Engine::Duration delay, const std::string& header,
    const std::string& body) {
    Platform::LocalNotification notification;
    notification.Id = id;
    notification.Delay = delay;
    notification.Title = BlankIfEmpty(header);
    notification.Text = BlankIfEmpty(body);
    // Copied after blanks were substituted, so the ticker is never empty either.
    notification.Ticker = notification.Text;
    notification.Sound = true;
    notification.Vibration = true;
    notification.Light = true;
    notification.SmallIcon = SmallIcon;
    notification.LargeIcon = LargeIcon;
    notification.SmallIconTint = SmallIconTint;
    Platform::NotificationService* notifications = Service();
    if (!notifications) {
        Log::Error("Failed sending local notification: no notification service");
        return;
    }
    const auto sent = notifications->Schedule(notification);
    if (!sent)
        Log::Error(std::string("Failed sending local notification: ") + Platform::NotificationErrorName(sent.Error()));
}

void LocalNotificationManager::PrintLocalNotifLog(std::string_view log) {
    Log::Debug(std::string(LogPrefix) + std::string(log));
}

Platform::NotificationService* LocalNotificationManager::Service() const {
    // Resolved on each call, so a manager built without its own service uses whichever one the
    // process has at that moment.
    return service ? service : Platform::Services::Current().Notifications;
}

Engine::DateTime LocalNotificationManager::Now() const {
    const Engine::World* world = GetWorld();
    // The world's clock is preferred, so delays follow the time the game runs on; local time
    // stands in when the manager belongs to no world.
    return world ? world->GetClock().Now() : Engine::Clock::LocalNow();
}

} // namespace Quillmere::Services
