#pragma once
// Builds the "Loading" screen: progress bar, status, percent and version texts, the maintenance, policy and
// update popups with their buttons, the manual-connect controls, the dialog popup, and the authentication
// steps behind them. Headless runs use the same nodes that the window front end draws.

#include <functional>

namespace Quillmere::Engine {
class Button;
class InputField;
class Node;
}

namespace Quillmere::Account {

class LoadingScreen;

class LoadingScreenLayout {
public:
    static constexpr const char* ScreenName = "Loading";

    // Node paths under the screen root, for tests and the front end.
    static constexpr const char* FillName = "Canvas/ProgressBar/Fill";
    static constexpr const char* ProgressTextName = "Canvas/ProgressText";
    static constexpr const char* PercentTextName = "Canvas/PercentText";
    static constexpr const char* VersionTextName = "Canvas/VersionText";
    static constexpr const char* MaintenancePopupName = "Canvas/MaintenancePopup";
    static constexpr const char* MaintenanceTextName = "Canvas/MaintenancePopup/Window/Text";
    static constexpr const char* QuitButtonName = "Canvas/MaintenancePopup/Window/QuitButton";
    static constexpr const char* PolicyPopupName = "Canvas/PolicyPopup";
    static constexpr const char* PolicyLinkButtonName = "Canvas/PolicyPopup/Window/LinkButton";
    static constexpr const char* PolicyAcceptButtonName = "Canvas/PolicyPopup/Window/AcceptButton";
    static constexpr const char* UpdatePopupName = "Canvas/UpdatePopup";
    static constexpr const char* UpdateTextName = "Canvas/UpdatePopup/Window/Text";
    static constexpr const char* UpdateButtonName = "Canvas/UpdatePopup/Window/UpdateButton";
    static constexpr const char* UpdateLaterButtonName = "Canvas/UpdatePopup/Window/LaterButton";
    static constexpr const char* ManualConnectName = "Canvas/ManualConnect";
    static constexpr const char* IpInputName = "Canvas/ManualConnect/IpInput";
    static constexpr const char* PortInputName = "Canvas/ManualConnect/PortInput";
    static constexpr const char* ConnectButtonName = "Canvas/ManualConnect/ConnectButton";

    // Seconds of the popups' closing animation, at whose end the popup hides.
    static constexpr float CloseSeconds = 0.2f;

    // The manual-connect controls, hidden until the connection lifecycle shows them.
    struct ManualConnectControls {
        Engine::InputField* IpInput = nullptr;
        Engine::InputField* PortInput = nullptr;
        Engine::Node* ConnectButton = nullptr;
    };
    // Run at the end of every build with the screen root and its controls. By default it builds the server
    // manager (once for the process) and gives it the controls; tests of the loading flow alone replace it.
    using ConnectionSetup = std::function<void(Engine::Node& screenRoot, const ManualConnectControls& controls)>;
    static void SetConnectionSetup(ConnectionSetup setup);
    // The setup in place until replaced: the server manager with this screen's controls.
    static ConnectionSetup DefaultConnectionSetup();

    // Fills the screen root; returns the screen's view.
    static LoadingScreen* Build(Engine::Node& screenRoot);
    // Registers Build with the engine's screens under "Loading".
    static void Register();
};

} // namespace Quillmere::Account
