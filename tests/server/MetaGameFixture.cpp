/*
 * Builds the account side of the server on a database in a temporary folder, without network or
 * process. The constructor opens the database, puts the account book on it and the services on the
 * book. The helpers then create, read and change players through those same objects, so tests see
 * stored state.
 */
#include "tests/server/MetaGameFixture.h"

namespace Quillmere::Server::Testing {

UnixSeconds MetaGameFixture::StartMoment() {
    return *ServerDateTime::Parse("2030,01,10,12,00,00");
}

// The folder is declared before the options, so its path exists when they are built from it.
MetaGameFixture::MetaGameFixture() : options(LoopbackOptions(folder.Path())), clock(StartMoment()) {
    // Every player of the fixture comes from one address; the limit on new accounts has tests of its own.
    options.NewAccountsPerAddressPerMinute = 0;
    database = Database::Open((folder.Path() / "accounts.sqlite3").string(), Database::Durability::Normal);
    book = std::make_unique<AccountBook>(*database, catalogue, options, clock);
    meta = std::make_unique<MetaGame>(*book, random);
    accounts = std::make_unique<AccountService>(*book);
    ledger = std::make_unique<MatchLedger>(*book);
}

int MetaGameFixture::NewPlayer(const std::string& deviceId) {
    Models::AuthenticateRequest request;
    request.DeviceID = deviceId;
    request.AppVersion = "1.0.0";
    AuthenticationOutcome outcome = accounts->Authenticate(request, "127.0.0.1");
    EXPECT_TRUE(outcome.PlayerId.has_value());
    return outcome.PlayerId.value_or(-1);
}

// A missing account fails the test and yields a blank one.
Account MetaGameFixture::Load(int playerId) {
    std::optional<Account> account = book->Read(playerId);
    EXPECT_TRUE(account.has_value());
    return account.value_or(Account{});
}

void MetaGameFixture::Edit(int playerId, const std::function<void(Account&)>& change) {
    ASSERT_TRUE(book->Change(playerId, change));
}

void MetaGameFixture::SetStock(int playerId, int boosterId, int amount) {
    Edit(playerId, [&](Account& account) { account.HoldBooster(boosterId).Amount = amount; });
}

// Returns -1 for a booster not held, as distinct from 0 left.
int MetaGameFixture::Stock(int playerId, int boosterId) {
    const Account account = Load(playerId);
    const HeldBooster* held = account.FindBooster(boosterId);
    return held ? held->Amount : -1;
}

} // namespace Quillmere::Server::Testing
