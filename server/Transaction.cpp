#include "server/Transaction.h"

#include "server/Database.h"

#include <utility>

namespace Quillmere::Server {

Transaction::Transaction(Database* owner) : database(owner) {}

Transaction::~Transaction() {
    if (database)
        database->Execute("ROLLBACK");
}

Transaction::Transaction(Transaction&& other) noexcept : database(std::exchange(other.database, nullptr)) {}

bool Transaction::Commit() {
    if (!database)
        return false;
    Database* owner = std::exchange(database, nullptr);
    if (owner->Execute("COMMIT"))
        return true;
    owner->Execute("ROLLBACK");
    return false;
}

} // namespace Quillmere::Server
