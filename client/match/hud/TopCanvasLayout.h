#pragma once
// Builds the canvas above the board in layout units: the match clock, the banners and the countdown, the
// resign and scenery buttons, and the hidden result window with its close button and "EndGame_Outro" clip.

namespace Quillmere::Engine {
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class TopCanvas;

class TopCanvasLayout {
public:
    static constexpr const char* CanvasName = "TopCanvas";
    static constexpr const char* TimerName = "TopCanvas/Timer";
    static constexpr const char* ResignButtonName = "TopCanvas/ResignButton";
    static constexpr const char* TreesButtonName = "TopCanvas/TreesButton";
    static constexpr const char* EndWindowName = "TopCanvas/EndGameWindow";
    static constexpr const char* CloseButtonName = "TopCanvas/EndGameWindow/Window/CloseButton";
    static constexpr float OutroSeconds = 0.5f;

    struct Built {
        TopCanvas* canvas = nullptr;
        // The match clock; handed to the controller.
        Engine::TextLabel* timerText = nullptr;
    };

    static Built Build(Engine::Node& screenRoot, int sortingOrder = 10);
};

} // namespace Quillmere::Match
