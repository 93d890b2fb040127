/*
 * Ends a transaction or savepoint once: Commit and the destructor both take the database pointer
 * away, so the later one finds null and does nothing. depth selects plain COMMIT and ROLLBACK or
 * their savepoint forms.
 */
#include "server/Transaction.h"

#include "server/Database.h"

#include <fmt/format.h>

#include <utility>

namespace Quillmere::Server {

Transaction::Transaction(Database* owner, int level) : database(owner), depth(level) {}

Transaction::~Transaction() {
    if (Database* owner = std::exchange(database, nullptr))
        RollBack(*owner);
}

Transaction::Transaction(Transaction&& other) noexcept
    : database(std::exchange(other.database, nullptr)), depth(other.depth) {}

void Transaction::RollBack(Database& owner) {
    // After some errors SQLite has already rolled the whole transaction back; there is nothing left to undo.
    if (!owner.InTransaction()) {
        owner.savepointDepth = 0;
        return;
    }
    if (depth == 0) {
        owner.Run("ROLLBACK");
        owner.savepointDepth = 0;
        return;
    }
    // ROLLBACK TO undoes the changes but leaves the savepoint in place, so RELEASE must follow. At
    // depth 2 both name nested2, and savepointDepth becomes 1.
    owner.Run(fmt::format("ROLLBACK TO nested{}", depth));
    owner.Run(fmt::format("RELEASE nested{}", depth));
    owner.savepointDepth = depth - 1;
}

bool Transaction::Commit() {
    if (!database)
        return false;
    Database* owner = std::exchange(database, nullptr);
    if (!owner->InTransaction()) {
        owner->savepointDepth = 0;
        return false;
    }
    if (depth == 0) {
        if (owner->Run("COMMIT"))
            return true;
        // A failed COMMIT can leave the transaction open, and the destructor no longer has the
        // pointer to undo it.
        RollBack(*owner);
        return false;
    }
    if (owner->Run(fmt::format("RELEASE nested{}", depth))) {
        owner->savepointDepth = depth - 1;
        return true;
    }
    RollBack(*owner);
    return false;
}

} // namespace Quillmere::Server
