#pragma once
// Everything that reads or writes the accounts, for the storage thread alone: the book with its store, the
// menu rules, the account service and the match ledger, with a random source of their own (the wheel).

#include "server/AccountBook.h"
#include "server/AccountService.h"
#include "server/MatchLedger.h"
#include "server/MetaGame.h"

#include <cstdint>
#include <random>

namespace Quillmere::Server {

class AccountDesk {
public:
    AccountDesk(Database& database, const Catalogue& catalogue, const ServerOptions& options, const Clock& clock,
                std::uint64_t seed);
    AccountDesk(const AccountDesk&) = delete;
    AccountDesk& operator=(const AccountDesk&) = delete;

    std::mt19937_64 Random;
    AccountBook Book;
    MetaGame Meta;
    AccountService Accounts;
    MatchLedger Ledger;
};

} // namespace Quillmere::Server
