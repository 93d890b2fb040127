#pragma once
// Local notifications on the desktop: the schedule is kept in a JSON file under the data directory, so a
// later run can cancel an earlier run's; due ones are shown while the client runs, and always logged.

#include "platform/files/DataFiles.h"
#include "platform/notifications/LocalNotification.h"
#include "platform/notifications/NotificationDisplay.h"

#include <chrono>
#include <functional>
#include <vector>

namespace Quillmere::Platform {

class DesktopNotificationService final : public NotificationService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* FileName = "notifications.json";

    // The display may be null (headless): due notifications are then only logged. Notifications that fell
    // due while no run was there to show them are dropped when the schedule is loaded.
    DesktopNotificationService(DataFiles files, NotificationDisplay* display, Clock clock = {});

    Expected<void, NotificationError> Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void RequestPermission(std::function<void(bool granted)> onAnswer) override;

    // Shows and forgets every notification that is due; call it once per frame. Returns how many.
    int ShowDue();

    struct Entry {
        LocalNotification Notification;
        std::chrono::system_clock::time_point Due;
    };
    const std::vector<Entry>& Scheduled() const { return scheduled; }

private:
    void Load();
    bool Store() const;

    DataFiles files;
    NotificationDisplay* display;
    Clock clock;
    std::vector<Entry> scheduled;
};

} // namespace Quillmere::Platform
