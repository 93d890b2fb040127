#pragma once
// Builds an info button with its hint bubble at a place of a panel. The bubble hangs under the button,
// its right edge under the button's, so that a button near a panel's right edge keeps its hint on screen.

#include "engine/support/Math.h"

#include <string>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class InfoButton;

class InfoButtonLayout {
public:
    // Node paths under the button's node.
    static constexpr const char* BubbleName = "Bubble";
    static constexpr const char* HintName = "Bubble/Hint";

    static InfoButton* Build(Engine::Node& parent, const char* name, Engine::Vec2 position, const std::string& hintKey);
};

} // namespace Quillmere::Menu
