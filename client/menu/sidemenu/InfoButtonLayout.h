#pragma once
// Builds an info button with its hint bubble at a place of a panel.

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
