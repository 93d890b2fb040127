#pragma once
// Builds the loading screen's manual-connect controls (address and port fields and the connect button),
// hidden until the connection lifecycle shows them; the server manager takes them with
// SetManualConnectControls.

namespace Quillmere::Engine {
class Button;
class InputField;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Account {

class ManualConnectLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* ManualConnectName = "ManualConnect";
    static constexpr const char* IpInputName = "ManualConnect/IpInput";
    static constexpr const char* PortInputName = "ManualConnect/PortInput";
    static constexpr const char* ConnectButtonName = "ManualConnect/ConnectButton";

    struct Controls {
        Engine::InputField* IpInput = nullptr;
        Engine::InputField* PortInput = nullptr;
        Engine::Button* ConnectButton = nullptr;
    };

    // Builds under `parent` (the screen's canvas).
    static Controls Build(Engine::Node& parent);
};

} // namespace Quillmere::Account
