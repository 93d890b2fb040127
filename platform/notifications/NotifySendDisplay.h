#pragma once
// Shows due notifications through the desktop's notification service with notify-send, when installed.

#include "platform/notifications/NotificationDisplay.h"

#include <optional>
#include <string>

namespace Quillmere::Platform {

class NotifySendDisplay final : public NotificationDisplay {
public:
    NotifySendDisplay();

    bool IsAvailable() const { return program.has_value(); }
    void Show(const LocalNotification& notification) override;

private:
    std::optional<std::string> program;
};

} // namespace Quillmere::Platform
