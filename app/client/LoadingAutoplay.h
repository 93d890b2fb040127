#pragma once
// The bot of --autoplay on the loading screen. It presses the buttons a person would: it accepts the
// privacy policy and takes "later" on a recommended update. A forced update has no "later" button, so the
// bot leaves it alone. It lives under the persistent root and acts only while "Loading" is the active screen.

#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::App {

class LoadingAutoplay : public Engine::Component {
public:
    void Update(float dt) override;

private:
    // Presses `buttonPath` once per showing of `popupPath`; the popup's closing animation keeps it on screen
    // for a moment, and a second press would restart that animation.
    static void PressOnce(Engine::Node& screenRoot, const char* popupPath, const char* buttonPath, bool& pressed);

    bool policyPressed = false;
    bool updatePressed = false;
};

} // namespace Quillmere::App
