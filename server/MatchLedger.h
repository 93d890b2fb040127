#pragma once
// What a match takes from and gives back to the accounts: the seats at the start, the outcome at the end.

#include "server/AccountBook.h"
#include "server/match/MatchConfig.h"
#include "server/match/MatchResult.h"

#include <optional>
#include <random>

namespace Quillmere::Server {

class MatchLedger {
public:
    explicit MatchLedger(AccountBook& book);

    // The player's seat with this booster; empty when the booster is unknown, switched off or not in stock.
    std::optional<MatchPlayerConfig> SeatFor(int playerId, int boosterId);
    // A computer opponent for this player: a name from the catalogue, trophies near the player's, an active
    // booster and avatar.
    MatchPlayerConfig BotSeatFor(const MatchPlayerConfig& opponent, std::mt19937_64& random) const;
    // Trophies, coins, statistics and the loser's booster unit for every person in the match, in one
    // transaction. False when nothing could be stored.
    bool Record(const MatchResult& result);

private:
    MatchPlayerConfig SeatWithBooster(const Models::MenuBooster& booster) const;

    AccountBook& book;
};

} // namespace Quillmere::Server
