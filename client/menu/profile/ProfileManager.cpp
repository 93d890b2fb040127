/*
 * Forwards a request to open the profile to the registered popup, if any.
 */
#include "client/menu/profile/ProfileManager.h"

#include "client/menu/profile/ProfilePopup.h"

namespace Quillmere::Menu {

void ProfileManager::OpenProfilePopup() {
    if (profilePopup)
        profilePopup->Show();
}

} // namespace Quillmere::Menu
