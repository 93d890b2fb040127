#pragma once
// What the match side needs from the accounts: a player's seat at the start, a computer opponent's seat, and
// the outcome stored at the end. Answers may come later (from the storage thread) but always on the game thread.

#include "server/match/MatchConfig.h"
#include "server/match/MatchResult.h"

#include <functional>
#include <optional>
#include <random>

namespace Quillmere::Server {

class MatchAccounts {
public:
    using SeatAnswer = std::function<void(std::optional<MatchPlayerConfig>)>;
    using StoredAnswer = std::function<void(bool stored)>;

    virtual ~MatchAccounts() = default;

    // The player's seat with this booster; empty when the booster is unknown, switched off or not in stock.
    virtual void AskSeat(int playerId, int boosterId, SeatAnswer answer) = 0;
    // A computer opponent for this player, at once (it needs no stored data).
    virtual MatchPlayerConfig BotSeatFor(const MatchPlayerConfig& opponent, std::mt19937_64& random) const = 0;
    // Stores the outcome; then learns whether it is on disk.
    virtual void StoreResult(const MatchResult& result, StoredAnswer then) = 0;
};

} // namespace Quillmere::Server
