#pragma once
// Builds the dialog popup every screen has: the dialog window on the popup frame with its text, close
// button and yes/no buttons, the loading indicator and the connection-lost indicator, each hidden, with
// their animations. It stands here rather than beside the dialog's manager because it is built from the
// kit, which itself stands on the popup base.

#include "client/ui/Theme.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Services {
class DialogPopupManager;
}

namespace Quillmere::Ui {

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

    static constexpr int DefaultSortingOrder = 100;
    // Seconds of the dialog's opening and closing animations.
    static constexpr float DialogAnimationSeconds = Theme::PopupAnimationSeconds;

    // Creates the dialog's nodes and components under `parent` (a screen root) on its own draw layer.
    static Services::DialogPopupManager* Build(Engine::Node* parent, int sortingOrder = DefaultSortingOrder);
};

} // namespace Quillmere::Ui
