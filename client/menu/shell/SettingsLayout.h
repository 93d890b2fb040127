#pragma once
// Builds the settings popup: music and sound switches and the language switch.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class SettingPopup;

class SettingsLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* PopupName = "Settings/SettingPopup";
    static constexpr const char* MusicButtonName = "Settings/SettingPopup/Window/Music/Icon";
    static constexpr const char* SoundButtonName = "Settings/SettingPopup/Window/Sound/Icon";
    static constexpr const char* LanguageButtonName = "Settings/SettingPopup/Window/Language/Button";
    static constexpr const char* LanguageLabelName = "Settings/SettingPopup/Window/Language/Button/Label";
    static constexpr const char* FlagName = "Settings/SettingPopup/Window/Language/Flag";

    // Builds under `popups` (the menu's popup layer); returns the popup.
    static SettingPopup* Build(Engine::Node& popups);
};

} // namespace Quillmere::Menu
