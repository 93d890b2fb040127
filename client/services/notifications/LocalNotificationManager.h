#pragma once
// Schedules the game's local notifications: two come-back reminders, 24 and 72 hours after the first
// main-menu load of a run, and the readiness notices of the wheel, the advert booster and the free booster.
// The first main-menu load of a run also cancels whatever earlier runs left scheduled. Every text is a
// localisation key; the title is always the game's name.

#include "client/services/localization/LocalizationKey.h"
#include "engine/time/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "platform/notifications/LocalNotification.h"

#include <chrono>
#include <string>
#include <string_view>

namespace Quillmere::Services {

class LocalNotificationManager : public Engine::Component {
public:
    static constexpr int FirstReminderId = 24;
    static constexpr int SecondReminderId = 25;
    static constexpr int WheelReadyId = 31;
    static constexpr int BoosterReadyId = 41;
    static constexpr int BoosterFreeId = 42;
    static constexpr std::chrono::hours FirstReminderDelay{24};
    static constexpr std::chrono::hours SecondReminderDelay{72};
    // Readiness notices are for moments within this window around now. A ready time outside it is a
    // placeholder the server sent (year 1, year 9999, a stamp that did not parse), not a moment, and gets none.
    static constexpr std::chrono::hours MaxReadinessLead{24 * 366};
    static constexpr std::chrono::hours MaxReadinessLag{24};

    static constexpr const char* LogPrefix = "[[[[[LocalNotif]]]]] ";
    static constexpr std::string_view TitleKey = LocalizationKey("gamename");
    static constexpr std::string_view FirstReminderKey = LocalizationKey("localnotif_remind1");
    static constexpr std::string_view SecondReminderKey = LocalizationKey("localnotif_remind2");
    static constexpr std::string_view WheelReadyKey = LocalizationKey("localnotif_wheel");
    static constexpr std::string_view BoosterReadyKey = LocalizationKey("localnotif_booster_remind");
    static constexpr std::string_view BoosterFreeKey = LocalizationKey("localnotif_booster_free");
    static constexpr const char* SmallIcon = "anp_bell";
    static constexpr const char* LargeIcon = "app_icon";
    static constexpr Platform::NotificationColor SmallIconTint{0.26f, 0.54f, 1.0f, 1.0f};

    // Schedules through the process's notification service (Platform::Services::Current()).
    LocalNotificationManager() = default;
    // Schedules through `service`, which must outlive the manager. Without any service nothing is scheduled
    // (and that is logged).
    explicit LocalNotificationManager(Platform::NotificationService* service);

    // The latest manager created that still lives, or null.
    using Slot = Engine::SingletonSlot<LocalNotificationManager, Engine::SingletonPolicy::KeepLatest>;
    static LocalNotificationManager* Instance() { return Slot::Instance(); }

    // `readyDateTime` is a local date-time; the notice is shown after readyDateTime - now. Outside the
    // readiness window above nothing is scheduled (and that is logged).
    void SetWheelOfFortuneNotif(const Engine::DateTime& readyDateTime);
    void SetBoosterReadyNotif(const Engine::DateTime& readyDateTime);
    void SetBoosterFreeNotif(const Engine::DateTime& readyDateTime);

    void SetNotShowingUpNotifs();
    // An empty header or body is sent as a single blank. A failure is logged and otherwise ignored.
    void CreateNotification(int id, Engine::Duration delay, const std::string& header, const std::string& body);
    static void PrintLocalNotifLog(std::string_view log);

    // Whether this run of the app has scheduled its reminders yet.
    static bool NotifsAreSet();
    // Starts a new run as far as this manager is concerned, for tests that restart the app.
    static void ResetRunForTests();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnScreenLoaded(const std::string& screenName);
    void SetReadinessNotif(int id, std::string_view bodyKey, const Engine::DateTime& readyDateTime);
    Engine::DateTime Now() const;
    // The service given to the constructor, else the process's.
    Platform::NotificationService* Service() const;

    Platform::NotificationService* service = nullptr;
    Engine::World* subscribedWorld = nullptr;
    int screenLoadedSubscription = 0;
};

} // namespace Quillmere::Services
