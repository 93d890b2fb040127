#pragma once
// The tap target of one die: a tap reports the die's index to its pair.

#include "engine/scene/Component.h"

namespace Quillmere::Match {

class Dice;

class DiceSelect : public Engine::Component {
public:
    // 0 for the first die, 1 for the second.
    int id = 0;
    Dice* dice = nullptr;

    // Bound to a tap on the die.
    void Clicked();
};

} // namespace Quillmere::Match
