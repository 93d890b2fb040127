#include "engine/support/Log.h"
#include "platform/notifications/NotifySendDisplay.h"
#include "platform/open/ProcessLauncher.h"

namespace Quillmere::Platform {

NotifySendDisplay::NotifySendDisplay() : program(ProcessLauncher::FindOnPath("notify-send")) {}

void NotifySendDisplay::Show(const LocalNotification& notification) {
    if (!program)
        return;
    // "--" ends the options, so a title or text that starts with "-" is still shown as text.
    ProcessLauncher::Start({*program, "--app-name=Quillmere", "--", notification.Title, notification.Text});
}

} // namespace Quillmere::Platform
