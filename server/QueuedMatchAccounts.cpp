/*
 * Hands seat and result requests to the storage thread as a job on the ledger plus a function that
 * receives its outcome, while BotSeatFor calls the ledger directly on the caller's thread.
 */
#include "server/QueuedMatchAccounts.h"

#include "server/MatchLedger.h"
#include "server/StorageThread.h"

namespace Quillmere::Server {

QueuedMatchAccounts::QueuedMatchAccounts(MatchLedger& matchLedger, StorageThread& storageThread)
    : ledger(matchLedger), storage(storageThread) {}

void QueuedMatchAccounts::AskSeat(int playerId, int boosterId, SeatAnswer answer) {
    storage.Submit<std::optional<MatchPlayerConfig>>(
        [this, playerId, boosterId] { return ledger.SeatFor(playerId, boosterId); },
        [answer = std::move(answer)](std::optional<std::optional<MatchPlayerConfig>> seat) {
            // The outer optional is empty when the job yielded nothing, the inner one when the
            // ledger gave no seat; answer gets nullopt either way.
            answer(seat ? std::move(*seat) : std::nullopt);
        });
}

MatchPlayerConfig QueuedMatchAccounts::BotSeatFor(const MatchPlayerConfig& opponent, std::mt19937_64& random) const {
    return ledger.BotSeatFor(opponent, random);
}

void QueuedMatchAccounts::StoreResult(const MatchResult& result, StoredAnswer then) {
    // The job holds its own copy of result, as it may run after the caller's reference has ended.
    storage.Submit<bool>([this, result] { return ledger.Record(result); },
                         [then = std::move(then)](std::optional<bool> stored) { then(stored.value_or(false)); });
}

} // namespace Quillmere::Server
