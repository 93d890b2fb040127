#pragma once
// One local notification as the client schedules it, and the service that schedules them.

#include "platform/Expected.h"

#include <chrono>
#include <functional>
#include <string>

namespace Quillmere::Platform {

struct NotificationColor {
    float R = 1, G = 1, B = 1, A = 1;
};

struct LocalNotification {
    int Id = 0;
    std::chrono::milliseconds Delay{0}; // from now until it is shown; zero or negative shows it at once
    std::string Title;
    std::string Text;
    std::string Ticker;
    bool Sound = true;
    bool Vibration = true;
    bool Light = true;
    std::string SmallIcon;
    std::string LargeIcon;
    NotificationColor SmallIconTint;
};

enum class NotificationError {
    StoreFailed, // the schedule could not be kept on disk
    PermissionDenied,
};

const char* NotificationErrorName(NotificationError error);

class NotificationService {
public:
    virtual ~NotificationService() = default;

    // Scheduling an id again replaces the earlier notification of that id.
    virtual Expected<void, NotificationError> Schedule(const LocalNotification& notification) = 0;
    // Cancels everything this application scheduled, also in earlier runs.
    virtual void CancelAll() = 0;
    // Asks the user for permission to post; the answer may come later.
    virtual void RequestPermission(std::function<void(bool granted)> onAnswer) = 0;
};

} // namespace Quillmere::Platform
