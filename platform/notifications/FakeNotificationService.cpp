/*
 * Keeps notifications in memory by id and counts the calls, failed attempts included. While a
 * failure is set, Schedule returns it and leaves the recorded notifications as they were.
 */
#include "platform/notifications/FakeNotificationService.h"

namespace Quillmere::Platform {

Expected<void, NotificationError> FakeNotificationService::Schedule(const LocalNotification& notification) {
    ++scheduleCalls;
    if (failure)
        return MakeUnexpected(*failure);
    scheduled[notification.Id] = notification;
    return {};
}

void FakeNotificationService::CancelAll() {
    ++cancelAllCalls;
    scheduled.clear();
}

void FakeNotificationService::RequestPermission(std::function<void(bool granted)> onAnswer) {
    ++permissionRequests;
    if (onAnswer)
        onAnswer(permissionAnswer);
}

} // namespace Quillmere::Platform
