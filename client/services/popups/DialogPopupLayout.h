#pragma once
// Builds the dialog popup of a screen: the dialog window with its text, close button and yes/no buttons,
// the loading indicator and the connection-lost indicator, each hidden, with their animations.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Services {

class DialogPopupManager;

class DialogPopupLayout {
public:
    // Node names under the manager's node, for tests and screen code.
    static constexpr const char* DialogName = "Dialog";
    static constexpr const char* TextName = "Dialog/Window/Text";
    static constexpr const char* CloseButtonName = "Dialog/Window/CloseButton";
    static constexpr const char* YesButtonName = "Dialog/Window/YesNoButtons/YesButton";
    static constexpr const char* NoButtonName = "Dialog/Window/YesNoButtons/NoButton";
    static constexpr const char* LoadingName = "Loading";
    static constexpr const char* ConnectionLostName = "ConnectionLost";

    // Seconds of the dialog's opening and closing animations.
    static constexpr float DialogAnimationSeconds = 0.15f;

    static DialogPopupManager* Build(Engine::Node* parent, int sortingOrder);
};

} // namespace Quillmere::Services
