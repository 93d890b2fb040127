#pragma once
// The server's SQLite file: opened in WAL mode, schema created on first use, changes grouped in transactions.
// One thread at a time uses it (the storage thread in the server); statements are compiled once and reused.

#include "server/Statement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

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

    // The statement for this text, compiled on first use and lent from the cache after that (a second user of
    // the same text while the first still holds it gets a compiled copy of its own). An invalid statement (and a
    // logged error) when the text does not compile.
    Statement Prepare(std::string_view sql);
    // For fixed texts without parameters, possibly several statements (schema, pragmas).
    bool Execute(const char* sql);
    // One cached statement without parameters, run to its end (transaction control).
    bool Run(std::string_view sql);

    // Starts an immediate transaction, or inside one a savepoint that nests in it; it rolls back unless
    // committed.
    Transaction Begin();
    // True while a transaction is open. SQLite may end one on its own after some errors (a full disk).
    bool InTransaction() const;

    std::int64_t LastInsertId() const;
    // Rows inserted, changed or deleted since the file was opened, and statements compiled so far.
    std::int64_t TotalChanges() const;
    std::int64_t CompiledStatements() const { return compiled; }

private:
    friend class Transaction;

    struct CachedStatement {
        sqlite3_stmt* Handle = nullptr;
        bool InUse = false;
    };

    explicit Database(sqlite3* handle);
    bool CreateSchema();
    sqlite3_stmt* Compile(std::string_view sql);

    sqlite3* handle = nullptr;
    std::unordered_map<std::string, CachedStatement> cache;
    std::int64_t compiled = 0;
    // Savepoints open inside the current transaction; they are named by depth.
    int savepointDepth = 0;
};

} // namespace Quillmere::Server
