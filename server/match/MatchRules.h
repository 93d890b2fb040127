#pragma once
// The rules of one match without clock or wire records: the two sides, dice, moves and landings, the lap
// re-deal, the nuke and the eight booster effects. Every effect a client must show comes out as a
// StatusChange.

#include "server/match/MatchConfig.h"
#include "server/match/MatchRandom.h"
#include "server/match/SideState.h"

#include <array>
#include <optional>
#include <vector>

namespace Quillmere::Server {

class MatchRules {
public:
    // Deals both tracks and rolls the opening dice (which may already charge the boosters).
    MatchRules(const MatchTuning& tuning, const std::array<MatchPlayerConfig, 2>& players, std::uint64_t seed);

    const SideState& State(Seat seat) const { return sides[SeatIndex(seat)]; }
    const MatchTuning& Tuning() const { return tuning; }

    // Moves the seat's pawn by the die at diceIndex; the landing waits for FinishMove. With lockHolds false a
    // locked first die may still be moved with (the caller decides when the lock is not yet in force).
    ActionRefusal StartMove(Seat seat, std::int32_t diceIndex, bool lockHolds = true);
    // Resolves the pending landing (token, mine, lap re-deal) and rolls the next dice. Returns false, changing
    // nothing, when the seat has no move pending. No dice are rolled once a tower has fallen.
    bool FinishMove(Seat seat, std::vector<StatusChange>& changes);
    // Fires the seat's nuke with whatever charge (1 or more) it holds.
    ActionRefusal FireNuke(Seat seat, std::vector<StatusChange>& changes);
    // Plays the seat's booster once its card is full; the card empties.
    ActionRefusal ActivateBooster(Seat seat, std::vector<StatusChange>& changes);

    // The seat whose tower has fallen, if any.
    std::optional<Seat> Fallen() const;

    // Test and tool seams: put a side in a given state.
    SideState& MutableState(Seat seat) { return sides[SeatIndex(seat)]; }

private:
    SideState& Side(Seat seat) { return sides[SeatIndex(seat)]; }
    void Deal(Seat seat);
    void Roll(Seat seat, bool countsTowardsUnlock);
    StatusChange Heal(Seat seat, std::int32_t amount);
    StatusChange Hit(Seat seat, StatusAction action, std::int32_t amount);
    StatusChange ChargeNuke(Seat seat);
    // Tiles 1..BoosterReach ahead of the seat's pawn, shuffled, those before the end of the lap first.
    std::vector<std::int32_t> TilesAhead(Seat seat);
    std::int32_t LevelAmount(const SideState& side, std::int32_t base) const;
    std::int32_t LevelCount(const SideState& side, std::int32_t base) const;

    MatchTuning tuning;
    MatchRandom random;
    std::array<SideState, 2> sides{};
};

} // namespace Quillmere::Server
