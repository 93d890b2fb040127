#pragma once
// Builds the view of the "Loading" screen: the canvas with the progress bar, the status, percent and
// version texts, and the maintenance, policy and update popups with their buttons, and the LoadingScreen
// component that drives them. Headless runs use the same nodes that the window front end draws.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Account {

class LoadingScreen;

class LoadingViewLayout {
public:
    // Node paths under the parent given to Build (the screen root).
    static constexpr const char* CanvasName = "Canvas";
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

    // Seconds of the popups' closing animation, at whose end the popup hides.
    static constexpr float CloseSeconds = 0.2f;

    struct Built {
        LoadingScreen* Screen = nullptr;
        // The screen's interface layer, for the other features of the screen to build on.
        Engine::Node* Canvas = nullptr;
    };
    static Built Build(Engine::Node& parent);
};

} // namespace Quillmere::Account
