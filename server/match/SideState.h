#pragma once
// One side of the board as the rules hold it: dice, track, pawn, tower, nuke, booster and the effects on it.

#include "server/match/MatchTypes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Quillmere::Server {

// A move whose walk the client is still showing: the pawn already stands on its new tile, the landing is
// resolved when the end of the walk is reported (or the server's deadline passes).
struct PendingMove {
    std::int32_t DiceIndex = 0;
    std::int32_t Steps = 0;
    bool CompletesLap = false;
};

struct SideState {
    std::array<std::int32_t, 2> Dice{1, 1};
    std::array<TrackToken, TrackLength> Tokens{};
    // Mines laid on this side's track by the opponent's booster; hidden from both clients.
    std::array<bool, TrackLength> Mines{};
    std::int32_t Position = 0;
    std::int32_t Health = 100;
    std::int32_t NukeCharge = 0;
    std::int32_t BoosterCharge = 0;
    std::int32_t BoosterDiceNumber = 6;
    std::int32_t BoosterRequiredDicesToFill = 4;
    BoosterEffect Booster = BoosterEffect::Lock;
    std::int32_t BoosterLevel = 1;
    // Set by the opponent's lock booster: the first die cannot be moved with until RollsToUnlock rolls passed.
    bool FirstDieLocked = false;
    std::int32_t RollsToUnlock = 0;
    // Damage points the shield booster still absorbs.
    std::int32_t ShieldPoints = 0;
    std::optional<PendingMove> Pending;
    std::int32_t LapsCompleted = 0;
    std::int32_t MovesFinished = 0;
};

} // namespace Quillmere::Server
