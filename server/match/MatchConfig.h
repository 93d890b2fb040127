#pragma once
// What a match is made from: the two players as the room shows them, the clock and the random seed value.

#include "server/match/MatchTuning.h"
#include "server/match/MatchTypes.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace Quillmere::Server {

struct MatchPlayerConfig {
    std::int32_t PlayerID = 0;  // 0 for the computer opponent
    std::string Username;
    std::int32_t Avatar = 0;
    std::int32_t Trophy = 0;  // before the match; a loss never takes it below 0
    std::int32_t BoosterID = 0;  // the menu booster's Id
    BoosterEffect Booster = BoosterEffect::Lock;  // the menu booster's Type (same values as BoosterType)
    std::int32_t BoosterLevel = 1;
    std::int32_t BoosterDiceNumber = 6;  // GameplayProperties.DiceNumber
    std::int32_t BoosterRequiredDicesToFill = 4;  // GameplayProperties.RequiredDicesToFill
    bool IsBot = false;  // the match then plays this seat itself (see DriveBots)
};

struct MatchConfig {
    // Room order. The client's result window looks for a computer opponent at index 1, so a bot goes second.
    std::array<MatchPlayerConfig, 2> Players;
    std::int32_t MatchSeconds = 120;
    // Play begins this long after creation (rounded up to a whole wall-clock second), leaving the clients
    // time to show both players and load the board.
    double StartDelaySeconds = 4.0;
    std::uint64_t Seed = 1;
    MatchClock::time_point CreatedAt{};
    std::chrono::system_clock::time_point CreatedWallClock{};
    // When set, the match creates a BotPlayer for every seat whose player IsBot and ticks it in Tick.
    bool DriveBots = true;
    MatchTuning Tuning{};
};

} // namespace Quillmere::Server
