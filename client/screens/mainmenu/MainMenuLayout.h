#pragma once
// The composition of the "MainMenu" screen: the canvas with its background, the Google link, the dialog
// popup, the startup requests, the back key, the local notifications, the screen's audio and the booster
// pictures. The menu's pages join this composition as they are built.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Screens {

class MainMenuLayout {
public:
    static constexpr const char* ScreenName = "MainMenu";
    static constexpr const char* CanvasName = "Canvas";

    // Fills the screen root.
    static void Build(Engine::Node& screenRoot);
    // Registers Build with the engine's screens under "MainMenu".
    static void Register();
};

} // namespace Quillmere::Screens
