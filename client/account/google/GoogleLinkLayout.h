#pragma once
// Builds the main menu's Google link: the sign-in and already-signed-in buttons, the login popup, and the
// manager behind them.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Account {

class GoogleManager;

class GoogleLinkLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* SignInButtonName = "GoogleLink/SignInButton";
    static constexpr const char* AlreadySignedInButtonName = "GoogleLink/AlreadySignedInButton";
    static constexpr const char* PopupName = "GoogleLink/GLoginPopup";
    // The popup's root on the shared frame: the backdrop, with the window in it.
    static constexpr const char* PopupRootName = "GoogleLink/GLoginPopup/Backdrop";
    static constexpr const char* LoginButtonName = "GoogleLink/GLoginPopup/Backdrop/Window/LoginButton";

    // Seconds of the popup's opening and closing clips.
    static constexpr float CloseSeconds = 0.2f;

    // Builds under `parent` (a node of the menu's interface layer); returns the manager.
    static GoogleManager* Build(Engine::Node& parent);
};

} // namespace Quillmere::Account
