/*
 * Routes a press on a side menu entry, given as its Buttons value, to the popup or page it stands
 * for. Menu-wide managers are reached through their instances and may be absent, while the other
 * popups come from the views.
 */
#include "client/menu/sidemenu/BurgerMenuPopup.h"

#include "client/menu/profile/ProfileManager.h"
#include "client/menu/shell/MenuFooterManager.h"
#include "client/menu/shell/SettingPopup.h"
#include "client/menu/shell/ShowPopup.h"
#include "client/menu/sidemenu/RatePopup.h"
#include "client/menu/sidemenu/SupportPopup.h"

namespace Quillmere::Menu {

// A number outside 0 to 5 matches no case and does nothing.
void BurgerMenuPopup::OnBtnClicked(int type) {
    switch (static_cast<Buttons>(type)) {
    case Buttons::profile:
        // Without a profile manager nothing opens, but the side menu still closes.
        if (ProfileManager* profile = ProfileManager::Instance())
            profile->OpenProfilePopup();
        OnBackButtonClick();
        return;
    case Buttons::spin:
        // The wheel's section lies on the first page.
        if (MenuFooterManager* footer = MenuFooterManager::Instance())
            footer->OnFooterButtonClick(static_cast<int>(MenuFooterManager::PageType::Team));
        OnBackButtonClick();
        return;
    case Buttons::save:
        if (views.GoogleLoginPopup)
            ShowPopup(*views.GoogleLoginPopup);
        return;
    case Buttons::suppport:
        ShowPopup(*views.Support);
        return;
    case Buttons::setting:
        ShowPopup(*views.Settings);
        return;
    case Buttons::rate:
        views.Rate->Show();
        return;
    }
}

} // namespace Quillmere::Menu
