#pragma once
// The composition of the "MainMenu" screen: the header, the footer and its five pages (the wheel's section,
// the leaderboard, the lobby), the booster collection, the road and its rewards, profile, side menu and
// settings, the Google link, the tutorial, matchmaking, the dialog, the startup requests with their
// receivers, the back key, the local notifications, the screen's audio and the booster pictures.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Screens {

class MainMenuLayout {
public:
    static constexpr const char* CanvasName = "Canvas";
    static constexpr const char* PopupsName = "Popups";
    static constexpr const char* GoogleLinkName = "GoogleLinkLayer";
    static constexpr const char* TutorialName = "TutorialLayer";
    // Sorting orders of the screen's layers; the dialog lies in front of them all.
    static constexpr int CanvasOrder = 0;
    static constexpr int PopupsOrder = 16;
    static constexpr int GoogleLinkOrder = 18;
    // Over the booster collection it is shown from, under the matchmaking popup that follows it.
    static constexpr int TutorialOrder = 25;

    // Fills the screen root.
    static void Build(Engine::Node& screenRoot);
    // Registers Build with the engine's screens under "MainMenu".
    static void Register();
};

} // namespace Quillmere::Screens
