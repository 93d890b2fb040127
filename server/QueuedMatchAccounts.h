#pragma once
// The match side's view of the accounts in the running server: seats and outcomes go through the storage
// thread, and their answers come back on the game thread once durable.

#include "server/MatchAccounts.h"

namespace Quillmere::Server {

class MatchLedger;
class StorageThread;

class QueuedMatchAccounts final : public MatchAccounts {
public:
    // ledger is used on the storage thread only (BotSeatFor reads nothing but the catalogue).
    QueuedMatchAccounts(MatchLedger& ledger, StorageThread& storage);

    void AskSeat(int playerId, int boosterId, SeatAnswer answer) override;
    MatchPlayerConfig BotSeatFor(const MatchPlayerConfig& opponent, std::mt19937_64& random) const override;
    void StoreResult(const MatchResult& result, StoredAnswer then) override;

private:
    MatchLedger& ledger;
    StorageThread& storage;
};

} // namespace Quillmere::Server
