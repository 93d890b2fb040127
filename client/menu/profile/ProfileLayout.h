#pragma once
// Builds the profile popup and the avatar picker over it, and the manager that opens the profile.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class ProfileManager;

class ProfileLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* ProfilePopupName = "Profile/ProfilePopup";
    static constexpr const char* AvatarButtonName = "Profile/ProfilePopup/Window/Avatar";
    static constexpr const char* UsernameName = "Profile/ProfilePopup/Window/Username";
    static constexpr const char* EditButtonName = "Profile/ProfilePopup/Window/EditButton";
    static constexpr const char* SaveButtonName = "Profile/ProfilePopup/Window/SaveButton";
    // One value label per statistic, under "Profile/ProfilePopup/Window/Stats/<name>/Value".
    static constexpr const char* StatsName = "Profile/ProfilePopup/Window/Stats";
    static constexpr const char* PickerName = "Profile/SelectAvatarPopup";
    static constexpr const char* PreviewName = "Profile/SelectAvatarPopup/Window/Preview";
    static constexpr const char* GridName = "Profile/SelectAvatarPopup/Window/Grid";
    static constexpr const char* PickerSaveButtonName = "Profile/SelectAvatarPopup/Window/SaveButton";

    // Builds under `popups` (the menu's popup layer); returns the manager.
    static ProfileManager* Build(Engine::Node& popups);
};

} // namespace Quillmere::Menu
