#pragma once
// What a match takes from and gives back to the accounts: the seats at the start, the outcome at the end. As
// MatchAccounts it answers at once, on the thread that asks (the storage thread in the server, tests directly).

#include "server/AccountBook.h"
#include "server/MatchAccounts.h"
#include "server/match/MatchConfig.h"
#include "server/match/MatchResult.h"

#include <optional>
#include <random>

namespace Quillmere::Server {

class MatchLedger final : public MatchAccounts {
public:
    explicit MatchLedger(AccountBook& book);

    void AskSeat(int playerId, int boosterId, SeatAnswer answer) override;
    void StoreResult(const MatchResult& result, StoredAnswer then) override;

    // The player's seat with this booster; empty when the booster is unknown, switched off or not in stock.
    std::optional<MatchPlayerConfig> SeatFor(int playerId, int boosterId);
    // A computer opponent for this player: a name from the catalogue, trophies near the player's, an active
    // booster and avatar.
    MatchPlayerConfig BotSeatFor(const MatchPlayerConfig& opponent, std::mt19937_64& random) const override;
    // Trophies, coins, statistics and the loser's booster unit for every person in the match, in one
    // transaction. False when nothing could be stored.
    bool Record(const MatchResult& result);

private:
    MatchPlayerConfig SeatWithBooster(const Models::MenuBooster& booster) const;

    AccountBook& book;
};

} // namespace Quillmere::Server
