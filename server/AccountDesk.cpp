/*
 * Builds the members in the order AccountDesk declares them, so Random and Book exist before the
 * others receive them.
 */
#include "server/AccountDesk.h"

namespace Quillmere::Server {

AccountDesk::AccountDesk(Database& database, const Catalogue& catalogue, const ServerOptions& options,
                         const Clock& clock, std::uint64_t seed)
    : Random(seed), Book(database, catalogue, options, clock), Meta(Book, Random), Accounts(Book), Ledger(Book) {}

} // namespace Quillmere::Server
