#pragma once
// Builds the first-run tutorial over the menu: two steps of text, the next button, the step and outro
// animations, and the tutorial's component.

#include <cstdint>
#include <functional>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class TutorialMainMenu;

class TutorialLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* ViewName = "Tutorial/View";
    static constexpr const char* Step1Name = "Tutorial/View/Window/Step1";
    static constexpr const char* Step2Name = "Tutorial/View/Window/Step2";
    static constexpr const char* NextButtonName = "Tutorial/View/Window/NextButton";
    static constexpr const char* Step01State = "Tutorial_Step01";
    static constexpr float StepSeconds = 0.3f;

    // `startFindMatch` starts matchmaking with a booster id when the tutorial closes before a match.
    static TutorialMainMenu* Build(Engine::Node& parent, std::function<void(std::int32_t)> startFindMatch);
};

} // namespace Quillmere::Menu
