#pragma once
// Accounts and the menu rules on a fresh database file with a hand-moved clock.

#include "tests/server/TestSupport.h"

#include "server/AccountBook.h"
#include "server/AccountService.h"
#include "server/Catalogue.h"
#include "server/Database.h"
#include "server/MatchLedger.h"
#include "server/MetaGame.h"
#include "server/ServerDateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace Quillmere::Server::Testing {

class MetaGameFixture : public ::testing::Test {
protected:
    MetaGameFixture();

    // Authenticates a device (creating its player) and returns the player id.
    int NewPlayer(const std::string& deviceId);
    Account Load(int playerId);
    void Edit(int playerId, const std::function<void(Account&)>& change);
    void SetStock(int playerId, int boosterId, int amount);
    int Stock(int playerId, int boosterId);

    static UnixSeconds StartMoment();

    TemporaryDirectory folder;
    ServerOptions options;
    ManualClock clock;
    std::unique_ptr<Database> database;
    Catalogue catalogue = Catalogue::Default();
    std::mt19937_64 random{11};
    std::unique_ptr<AccountBook> book;
    std::unique_ptr<MetaGame> meta;
    std::unique_ptr<AccountService> accounts;
    std::unique_ptr<MatchLedger> ledger;
};

} // namespace Quillmere::Server::Testing
