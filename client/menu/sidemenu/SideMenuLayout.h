#pragma once
// Builds the side menu with its six entries, and the rate, support and settings popups it opens over
// itself; returns the manager the header's menu button calls.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Services {
class Popup;
}

namespace Quillmere::Menu {

class BurgerMenuManager;
class BurgerMenuPopup;
class SettingPopup;

class SideMenuLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* BurgerPopupName = "SideMenu/BurgerMenuPopup";
    // The entries, "SideMenu/BurgerMenuPopup/Window/Entries/<name>", by BurgerMenuPopup::Buttons value.
    static constexpr const char* EntriesName = "SideMenu/BurgerMenuPopup/Window/Entries";
    static constexpr const char* EntryNames[] = {"Profile", "Spin", "Save", "Support", "Setting", "Rate"};
    static constexpr const char* EntryKeys[] = {"side_menu_profile", "side_menu_spin",     "side_menu_save",
                                                "side_menu_support", "side_menu_settings", "side_menu_rate"};
    static constexpr const char* RatePopupName = "SideMenu/RatePopup";
    // The stars, "SideMenu/RatePopup/Window/Stars/Star1" .. "Star5".
    static constexpr const char* StarsName = "SideMenu/RatePopup/Window/Stars";
    static constexpr const char* RateButtonName = "SideMenu/RatePopup/Window/RateButton";
    static constexpr const char* SupportPopupName = "SideMenu/SupportPopup";
    static constexpr const char* HelpButtonName = "SideMenu/SupportPopup/Window/HelpButton";
    static constexpr const char* EmailButtonName = "SideMenu/SupportPopup/Window/EmailButton";

    struct Result {
        BurgerMenuManager* Manager = nullptr;
        BurgerMenuPopup* Popup = nullptr;
        SettingPopup* Settings = nullptr;
    };

    // Builds under `popups` (the menu's popup layer). `googleLoginPopup` is the Google link's offer, shown
    // by the save entry (or set later on the popup).
    static Result Build(Engine::Node& popups, Services::Popup* googleLoginPopup = nullptr);
};

} // namespace Quillmere::Menu
