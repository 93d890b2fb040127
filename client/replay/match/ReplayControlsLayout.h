#pragma once
// The controls over a stored match played back: a "Replay" banner, pause and play, 2x and 1x in the places
// of the match canvas's give-up and scenery buttons (hidden), and a clear shield over the board that takes
// every other tap, so that nothing a person presses reaches the match. Built on the "Game" screen only when
// a stored match is to play.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Replay {

class MatchPlayback;

class ReplayControlsLayout {
public:
    static constexpr const char* CanvasName = "ReplayControls";
    // Above the match's canvases, below the dialogs.
    static constexpr int SortingOrder = 50;

    static Engine::Node* Build(Engine::Node& screenRoot, Engine::Node& matchCanvas, MatchPlayback& playback);
};

} // namespace Quillmere::Replay
