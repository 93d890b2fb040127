#pragma once
// The side menu: profile, the wheel's page, the Google link, support, settings and rating. The first two
// leave the side menu; the others open their popup over it.

#include "client/services/popups/Popup.h"

namespace Quillmere::Menu {

class RatePopup;
class SettingPopup;
class SupportPopup;

class BurgerMenuPopup : public Services::Popup {
public:
    enum class Buttons { profile = 0, spin = 1, save = 2, suppport = 3, setting = 4, rate = 5 };

    struct Views {
        // Wired by the screen once the sign-in feature is built; a menu built without it has none.
        Engine::Nullable<Services::Popup> GoogleLoginPopup;
        Menu::RatePopup* Rate = nullptr;
        Menu::SupportPopup* Support = nullptr;
        Menu::SettingPopup* Settings = nullptr;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "BurgerMenuPopup");
        views = value;
    }
    // The Google link's offer is built by the account's layout, in front of the side menu.
    void SetGoogleLoginPopup(Services::Popup* popup) { views.GoogleLoginPopup = popup; }

    // Bound to the six entries with their Buttons value.
    void OnBtnClicked(int type);

private:
    Views views;
};

} // namespace Quillmere::Menu
