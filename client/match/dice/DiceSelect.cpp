/*
 * Passes a tap to the pair, or drops it without one.
 */
#include "client/match/dice/DiceSelect.h"

#include "client/match/dice/Dice.h"

namespace Quillmere::Match {

void DiceSelect::Clicked() {
    if (dice)
        dice->Clicked(id);
}

} // namespace Quillmere::Match
