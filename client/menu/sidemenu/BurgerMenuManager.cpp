/*
 * Forwards the menu button's press to the popup; without a popup nothing happens.
 */
#include "client/menu/sidemenu/BurgerMenuManager.h"

#include "client/menu/sidemenu/BurgerMenuPopup.h"
#include "client/menu/shell/ShowPopup.h"

namespace Quillmere::Menu {

void BurgerMenuManager::OpenMainMenu() {
    if (popup)
        ShowPopup(*popup);
}

} // namespace Quillmere::Menu
