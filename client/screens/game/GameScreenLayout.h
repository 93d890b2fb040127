#pragma once
// The "Game" screen's composition: builds the board (both halves, dice, towers and nukes, HUDs, templates,
// booster objects, scenery), the camera with its shake, the top canvas with the result window, the dialog,
// the screen's sound catalogue, and the node that carries the controller and the network adapter; then wires
// the controller's views and lets everything wake at once.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match {
class GameplayController;
}

namespace Quillmere::Screens {

class GameScreenLayout {
public:
    static constexpr const char* GameName = "Game";
    static constexpr const char* BoardLayerName = "Game/Board";
    static constexpr const char* CameraName = "Game/Board/View/MainCamera";
    static constexpr const char* GameplayName = "Game/Gameplay";
    static constexpr const char* HandForDiceName = "HandForDice";
    static constexpr const char* HandForNukeName = "HandForNuke";
    // The hints' looping tap, and how long one tap lasts.
    static constexpr const char* HandTapState = "Hand_Tap";
    static constexpr float HandTapSeconds = 0.9f;
    // The length of each of the trees' states.
    static constexpr float TreeStateSeconds = 2.5f;

    static Match::GameplayController* Build(Engine::Node& screenRoot);
    // Registers Build with the engine's screens under "Game".
    static void Register();
};

} // namespace Quillmere::Screens
