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
    static constexpr const char* PopupWindowName = "GoogleLink/GLoginPopup/Window";
    static constexpr const char* LoginButtonName = "GoogleLink/GLoginPopup/Window/Panel/LoginButton";

    static constexpr float CloseSeconds = 0.2f;

    // Builds under `parent` (a node of the menu's interface layer); returns the manager.
    static GoogleManager* Build(Engine::Node& parent);
};

} // namespace Quillmere::Account
