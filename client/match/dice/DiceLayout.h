#pragma once
// Builds one side's pair of dice: the pair node with its animator and clips, two dice with a face state for
// every value 1..6, the tap targets of the local pair, and the Dice component with its views.

#include "client/match/network/Side.h"
#include "engine/support/Math.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match {

class Dice;

class DiceLayout {
public:
    // Node paths below the pair's node.
    static constexpr const char* Dice1Path = "Dice1";
    static constexpr const char* Dice2Path = "Dice2";
    static constexpr const char* Dice1FacePath = "Dice1/Face";
    static constexpr const char* Dice2FacePath = "Dice2/Face";
    static constexpr int MaxFace = 6;
    // Clip lengths in seconds. EndRoll fires at the end of the roll.
    static constexpr float RollSeconds = 0.9f;
    static constexpr float FaceSeconds = 0.8f;
    static constexpr float SelectableSeconds = 0.6f;
    // The glow under a pair that waits for a pick, and the "pick a die" words above the local pair.
    static constexpr Engine::Vec2 SelectableGlowSize{2.4f, 1.6f}; // as wide as the pair: clear of the tower beside it
    static constexpr float PickHintY = 0.95f;
    static constexpr float SelectedSeconds = 0.3f;
    // The shake of a pair tapped before its first roll, in board units.
    static constexpr float NotYetSeconds = 0.35f;
    static constexpr float NotYetShake = 0.12f;

    struct Result {
        Engine::Node* node = nullptr;
        Dice* dice = nullptr;
    };

    // The pair's node is named "DiceDown" or "DiceUp".
    static Result Build(Engine::Node& parent, Side side);
};

} // namespace Quillmere::Match
