#pragma once
// Where a due notification appears on the desktop.

#include "platform/notifications/LocalNotification.h"

namespace Quillmere::Platform {

class NotificationDisplay {
public:
    virtual ~NotificationDisplay() = default;
    virtual void Show(const LocalNotification& notification) = 0;
};

} // namespace Quillmere::Platform
