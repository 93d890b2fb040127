/*
 * Maps each notification error to a constant string, and a value outside the enumeration to
 * "Unknown".
 */
#include "platform/notifications/LocalNotification.h"

namespace Quillmere::Platform {

const char* NotificationErrorName(NotificationError error) {
    switch (error) {
    case NotificationError::StoreFailed: return "StoreFailed";
    case NotificationError::PermissionDenied: return "PermissionDenied";
    }
    return "Unknown";
}

} // namespace Quillmere::Platform
