/*
 * Wraps each account change in one transaction: load, refresh, change, refresh, save, commit.
 * Refresh derives what depends on the clock, the trophies and the catalogue, so handlers alter the
 * plain fields and leave the rest to it. Read takes the same path with a change that merely copies
 * the account out.
 */
#include "server/AccountBook.h"

#include "server/Database.h"
#include "server/ServerDateTime.h"
#include "server/Transaction.h"

#include <algorithm>
#include <limits>

namespace Quillmere::Server {

AccountBook::AccountBook(Database& db, const Catalogue& data, const ServerOptions& serverOptions, const Clock& now)
    : database(db), store(db), catalogue(data), options(serverOptions), clock(now) {}

bool AccountBook::Change(int playerId, const std::function<void(Account&)>& change) {
    Transaction transaction = database.Begin();
    if (!transaction.IsOpen())
        return false;
    // The loaded state is kept untouched, since Save takes both it and the changed copy.
    const std::optional<Account> loaded = store.Load(playerId);
    if (!loaded)
        return false;
    Account account = *loaded;
    Refresh(account);
    change(account);
    // A change may empty a stock or raise trophies; what follows from that is settled before saving.
    Refresh(account);
    return store.Save(*loaded, account) && transaction.Commit();
}

std::optional<Account> AccountBook::Read(int playerId) {
    std::optional<Account> result;
    // The copy is dropped when saving or committing fails, so callers never see a state that was
    // not stored.
    if (!Change(playerId, [&result](Account& account) { result = account; }))
        return std::nullopt;
    return result;
}

void AccountBook::Refresh(Account& account) const {
    const UnixSeconds now = clock.Now();
    account.HighestTrophies = std::max(account.HighestTrophies, account.Trophies);
    // The reset time always moves to the next midnight after now, so several missed days give one
    // day's adverts, not a sum.
    if (now >= account.AdsResetAt) {
        account.AdsRemaining = options.AdsPerDay;
        account.AdsResetAt = ServerDateTime::NextLocalMidnight(now);
    }
    // Runs before the loop over held boosters, so a booster unlocked here with no stock starts its
    // free wait in the same pass. Boosters stay held if trophies drop later.
    for (const Models::MenuBooster& booster : catalogue.Boosters) {
        const auto& unlock = booster.UnlockProperties;
        if (booster.IsActive && unlock && unlock->HasRequiredTrophyToUnlock &&
            account.Trophies >= unlock->RequiredTrophyToUnlock)
            account.HoldBooster(booster.Id);
    }
    for (HeldBooster& held : account.Boosters) {
        const Models::MenuBooster* booster = catalogue.FindBooster(held.BoosterId);
        const bool free = booster && booster->IsActive && booster->GetForFreeProperties &&
                          booster->GetForFreeProperties->CanGetForFree;
        // A wait runs just for an active, free booster with no stock. One already running is kept,
        // even once it is over; restarting it on each refresh would push the free booster away
        // forever.
        if (held.Amount > 0 || !free)
            held.NextFreeAt.reset();
        else if (!held.NextFreeAt)
            held.NextFreeAt = now + UnixSeconds{options.FreeBoosterMinutes} * 60;
    }
}

Account AccountBook::Fresh() const {
    Account account;
    const UnixSeconds now = clock.Now();
    account.AvatarId = catalogue.StartingAvatar;
    account.Coins = catalogue.StartingCoins;
    account.CreatedAt = now;
    // The first spin is available at once.
    account.NextSpinAt = now;
    account.AdsRemaining = options.AdsPerDay;
    account.AdsResetAt = ServerDateTime::NextLocalMidnight(now);
    for (const StartingStock& stock : catalogue.StartingBoosters)
        account.Boosters.push_back(HeldBooster{stock.BoosterId, stock.Amount, std::nullopt});
    return account;
}

void AccountBook::AddCoins(Account& account, int amount) {
    // Added in a wider type, because the sum of two ints may overflow before the clamp.
    const long long total = static_cast<long long>(account.Coins) + amount;
    account.Coins = static_cast<int>(std::clamp<long long>(total, 0, std::numeric_limits<int>::max()));
}

void AccountBook::Grant(Account& account, int boosterId, int count) {
    HeldBooster& held = account.HoldBooster(boosterId);
    // A negative count adds nothing; the entry is still created, which unlocks the booster.
    const long long total = static_cast<long long>(held.Amount) + std::max(count, 0);
    held.Amount = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
    if (held.Amount > 0)
        held.NextFreeAt.reset();
}

} // namespace Quillmere::Server
