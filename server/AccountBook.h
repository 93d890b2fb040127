#pragma once
// Loads, brings up to date and saves accounts, one transaction per change; shared by the request handlers.

#include "server/Account.h"
#include "server/AccountStore.h"
#include "server/Catalogue.h"
#include "server/Clock.h"
#include "server/ServerOptions.h"

#include <functional>
#include <optional>

namespace Quillmere::Server {

class Database;

class AccountBook {
public:
    // Seconds by which a client's timer may run ahead of ours (its clock offset is an estimate).
    static constexpr UnixSeconds ClockTolerance = 5;

    AccountBook(Database& database, const Catalogue& catalogue, const ServerOptions& options, const Clock& clock);

    // Loads the player, refreshes it, runs change, and saves what changed, all at once. False, with nothing kept,
    // for an unknown player or a storage failure.
    bool Change(int playerId, const std::function<void(Account&)>& change);
    // The refreshed account; empty for an unknown player or a storage failure. It writes only what the refresh
    // settled for the first time (a free-booster wait that starts now), which is nothing on almost every read.
    std::optional<Account> Read(int playerId);

    // The daily advert count, boosters unlocked by trophies and free-booster waits, as of now.
    void Refresh(Account& account) const;
    // A new account as the catalogue starts it (not yet stored).
    Account Fresh() const;

    // Coins never wrap past the largest 32-bit count, and never go below zero.
    static void AddCoins(Account& account, int amount);
    // Adds boosters to the stock (unlocking them) and ends their free-booster wait.
    static void Grant(Account& account, int boosterId, int count);

    Database& Db() { return database; }
    AccountStore& Store() { return store; }
    const Catalogue& Data() const { return catalogue; }
    const ServerOptions& Options() const { return options; }
    UnixSeconds Now() const { return clock.Now(); }

private:
    Database& database;
    AccountStore store;
    const Catalogue& catalogue;
    const ServerOptions& options;
    const Clock& clock;
};

} // namespace Quillmere::Server
