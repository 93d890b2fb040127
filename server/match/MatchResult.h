#pragma once
// The outcome of a finished match, for storage: per seat the result, the trophy and coin deltas and the
// booster unit lost.

#include "server/match/MatchTypes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Quillmere::Server {

struct MatchSeatResult {
    std::int32_t PlayerID = 0;
    SeatOutcome Outcome = SeatOutcome::Draw;
    std::int32_t TrophyDelta = 0;  // signed: negative on a loss
    std::int32_t CoinDelta = 0;
    // The booster id of which the loser loses one unit; empty for a win or a draw.
    std::optional<std::int32_t> BoosterLost;
    std::int32_t FinalHealth = 0;
};

struct MatchResult {
    MatchEndReason Reason = MatchEndReason::None;
    std::optional<Seat> Winner;  // empty on a draw
    std::array<MatchSeatResult, 2> Seats{};  // room order
};

} // namespace Quillmere::Server
