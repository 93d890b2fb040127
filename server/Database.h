#pragma once
// The server's SQLite file: opened in WAL mode, schema created on first use, changes grouped in transactions.

#include "server/Statement.h"

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace Quillmere::Server {

class Transaction;

class Database {
public:
    // "full" waits for the disk on every commit; "normal" survives a killed process but not a power cut.
    enum class Durability { Full, Normal };

    // Opens (creating if needed) the file and its schema; empty on failure, with the reason logged.
    static std::unique_ptr<Database> Open(const std::string& path, Durability durability = Durability::Full);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // An invalid statement (and a logged error) when the text does not compile.
    Statement Prepare(std::string_view sql);
    // For fixed statements without parameters (schema, pragmas, transaction control).
    bool Execute(const char* sql);

    // Starts an immediate transaction; it rolls back unless committed.
    Transaction Begin();

    std::int64_t LastInsertId() const;

private:
    explicit Database(sqlite3* handle);
    bool CreateSchema();

    sqlite3* handle = nullptr;
};

} // namespace Quillmere::Server
