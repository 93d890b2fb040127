/*
 * Owns one SQLite connection and lends out compiled statements and transactions on it. Opening
 * configures the connection and creates the tables inside a transaction, so a caller that gets a
 * database also has its layout in place. Statements are kept by their exact text with a flag that
 * tells whether somebody holds them, and transaction control goes through the same cache. Whether
 * a new transaction nests is decided by asking SQLite, with a depth counter naming the savepoints.
 */
#include "server/Database.h"

#include "server/ServerLog.h"
#include "server/Transaction.h"

#include <sqlite3.h>

#include <fmt/format.h>

namespace Quillmere::Server {
namespace {

// Version 1 of the layout. Moments are Unix seconds; ids of players start at 1 (0 is the computer player).
constexpr const char* SchemaSql = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    username TEXT NOT NULL UNIQUE COLLATE NOCASE,
    email TEXT UNIQUE,
    avatar INTEGER NOT NULL,
    coins INTEGER NOT NULL,
    trophies INTEGER NOT NULL,
    highest_trophies INTEGER NOT NULL,
    games INTEGER NOT NULL DEFAULT 0,
    wins INTEGER NOT NULL DEFAULT 0,
    losses INTEGER NOT NULL DEFAULT 0,
    draws INTEGER NOT NULL DEFAULT 0,
    win_streak INTEGER NOT NULL DEFAULT 0,
    max_win_streak INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL,
    next_spin_at INTEGER NOT NULL,
    ads_remaining INTEGER NOT NULL,
    ads_reset_at INTEGER NOT NULL,
    last_ad_at INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS players_by_trophies ON players (trophies DESC, id ASC);
CREATE TABLE IF NOT EXISTS devices (
    device_id TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id),
    market INTEGER NOT NULL DEFAULT 0,
    app_version TEXT,
    device_name TEXT,
    device_model TEXT,
    device_os TEXT,
    country TEXT,
    last_seen INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS player_boosters (
    player_id INTEGER NOT NULL REFERENCES players (id),
    booster_id INTEGER NOT NULL,
    position INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    next_free_at INTEGER,
    PRIMARY KEY (player_id, booster_id)
);
CREATE TABLE IF NOT EXISTS road_claims (
    player_id INTEGER NOT NULL REFERENCES players (id),
    milestone INTEGER NOT NULL,
    claimed_at INTEGER NOT NULL,
    PRIMARY KEY (player_id, milestone)
);
PRAGMA user_version = 1;
)sql";

} // namespace

std::unique_ptr<Database> Database::Open(const std::string& path, Durability durability) {
    sqlite3* handle = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &handle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails; it carries the message and still
        // has to be closed. Closing null does nothing.
        ServerLog::Error("Cannot open the database " + path + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory"));
        sqlite3_close(handle);
        return nullptr;
    }
    // From here the object owns the handle, so the failure return below closes it too.
    std::unique_ptr<Database> database(new Database(handle));
    // Set first, so that the schema transaction waits up to 5000 ms for a lock held by another
    // connection instead of failing at once.
    sqlite3_busy_timeout(handle, 5000);
    const bool configured = database->Execute("PRAGMA journal_mode = WAL") &&
                            database->Execute(durability == Durability::Full ? "PRAGMA synchronous = FULL"
                                                                             : "PRAGMA synchronous = NORMAL") &&
                            database->Execute("PRAGMA foreign_keys = ON") && database->CreateSchema();
    if (!configured) {
        ServerLog::Error("Cannot prepare the database " + path);
        return nullptr;
    }
    return database;
}

Database::Database(sqlite3* openHandle) : handle(openHandle) {}

Database::~Database() {
    // sqlite3_close refuses while statements are unfinalized, so the cached ones go first.
    for (auto& [text, cached] : cache)
        sqlite3_finalize(cached.Handle);
    sqlite3_close(handle);
}

bool Database::CreateSchema() {
    // A failure part way leaves the transaction uncommitted, so no half-made layout stays behind.
    // IF NOT EXISTS lets the same text run on every open.
    Transaction transaction = Begin();
    return transaction.IsOpen() && Execute(SchemaSql) && transaction.Commit();
}

sqlite3_stmt* Database::Compile(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // The length is passed because a string_view need not end in a null. Only the first statement
    // of a text is compiled; several in one text need Execute.
    if (sqlite3_prepare_v3(handle, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        ServerLog::Error(std::string("SQLite cannot prepare a statement: ") + sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        return nullptr;
    }
    ++compiled;
    return statement;
}

Statement Database::Prepare(std::string_view sql) {
    auto found = cache.find(std::string(sql));
    if (found == cache.end()) {
        sqlite3_stmt* statement = Compile(sql);
        if (!statement)
            return {};
        found = cache.emplace(std::string(sql), CachedStatement{statement, false}).first;
    } else if (found->second.InUse) {
        sqlite3_stmt* statement = Compile(sql);
        return statement ? Statement(handle, statement) : Statement();
    }
    found->second.InUse = true;
    // The flag's address stays valid while the cache grows: unordered_map does not move its
    // elements when it rehashes.
    return Statement(handle, found->second.Handle, &found->second.InUse);
}

bool Database::Run(std::string_view sql) {
    return Prepare(sql).Run();
}

bool Database::InTransaction() const {
    return sqlite3_get_autocommit(handle) == 0;
}

std::int64_t Database::TotalChanges() const {
    return sqlite3_total_changes64(handle);
}

bool Database::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        ServerLog::Error(std::string("SQLite failed: ") + (message ? message : sqlite3_errmsg(handle)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

Transaction Database::Begin() {
    if (!InTransaction()) {
        // Reset here because SQLite may have ended the last transaction itself, leaving an old
        // depth behind.
        savepointDepth = 0;
        // IMMEDIATE takes the write lock now, so a busy database shows up here and not at the
        // first write.
        return Transaction(Run("BEGIN IMMEDIATE") ? this : nullptr, 0);
    }
    // Inside a transaction the first savepoint is nested1 and one opened within it nested2. The
    // depth is stored only after SAVEPOINT succeeded, so a failure leaves the outer levels as they
    // were.
    const int depth = savepointDepth + 1;
    if (!Run(fmt::format("SAVEPOINT nested{}", depth)))
        return Transaction(nullptr, 0);
    savepointDepth = depth;
    return Transaction(this, depth);
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(handle);
}

} // namespace Quillmere::Server
