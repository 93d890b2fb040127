#pragma once
// A scriptable notification service for tests: records what is scheduled and cancelled.

#include "platform/notifications/LocalNotification.h"

#include <map>
#include <optional>

namespace Quillmere::Platform {

class FakeNotificationService final : public NotificationService {
public:
    Expected<void, NotificationError> Schedule(const LocalNotification& notification) override;
    void CancelAll() override;
    void RequestPermission(std::function<void(bool granted)> onAnswer) override;

    // Scheduling fails with this error until it is cleared.
    void FailScheduling(std::optional<NotificationError> error) { failure = error; }
    void SetPermissionAnswer(bool granted) { permissionAnswer = granted; }

    // By id, as a device shows them: scheduling an id again replaces it.
    const std::map<int, LocalNotification>& Scheduled() const { return scheduled; }
    int ScheduleCalls() const { return scheduleCalls; }
    int CancelAllCalls() const { return cancelAllCalls; }
    int PermissionRequests() const { return permissionRequests; }

private:
    std::map<int, LocalNotification> scheduled;
    std::optional<NotificationError> failure;
    bool permissionAnswer = true;
    int scheduleCalls = 0;
    int cancelAllCalls = 0;
    int permissionRequests = 0;
};

} // namespace Quillmere::Platform
