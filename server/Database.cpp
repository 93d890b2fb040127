#include "server/Database.h"

#include "engine/support/Log.h"
#include "server/Transaction.h"

#include <sqlite3.h>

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
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code != SQLITE_OK) {
        Log::Error("Cannot open the database " + path + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory"));
        sqlite3_close(handle);
        return nullptr;
    }
    std::unique_ptr<Database> database(new Database(handle));
    sqlite3_busy_timeout(handle, 5000);
    const bool configured = database->Execute("PRAGMA journal_mode = WAL") &&
                            database->Execute(durability == Durability::Full ? "PRAGMA synchronous = FULL"
                                                                             : "PRAGMA synchronous = NORMAL") &&
                            database->Execute("PRAGMA foreign_keys = ON") && database->CreateSchema();
    if (!configured) {
        Log::Error("Cannot prepare the database " + path);
        return nullptr;
    }
    return database;
}

Database::Database(sqlite3* openHandle) : handle(openHandle) {}

Database::~Database() {
    sqlite3_close(handle);
}

bool Database::CreateSchema() {
    Transaction transaction = Begin();
    return transaction.IsOpen() && Execute(SchemaSql) && transaction.Commit();
}

Statement Database::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        Log::Error(std::string("SQLite cannot prepare a statement: ") + sqlite3_errmsg(handle));
        return {};
    }
    return Statement(handle, statement);
}

bool Database::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        Log::Error(std::string("SQLite failed: ") + (message ? message : sqlite3_errmsg(handle)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

Transaction Database::Begin() {
    return Transaction(Execute("BEGIN IMMEDIATE") ? this : nullptr);
}

std::int64_t Database::LastInsertId() const {
    return sqlite3_last_insert_rowid(handle);
}

} // namespace Quillmere::Server
