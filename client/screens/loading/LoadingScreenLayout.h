#pragma once
// The composition of the "Loading" screen: the loading view, the authentication steps, the dialog popup,
// the back key, the screen's audio, and the manual-connect controls, which it hands to the process's
// server manager.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Screens {

class LoadingScreenLayout {
public:

    // Fills the screen root.
    static void Build(Engine::Node& screenRoot);
    // Registers Build with the engine's screens under "Loading".
    static void Register();
};

} // namespace Quillmere::Screens
