#include "engine/support/Preferences.h"

#include "engine/support/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

namespace Quillmere::Engine {
namespace {

namespace fs = std::filesystem;

enum class Kind { Int = 0, Float = 1, String = 2 };

enum class Attempt {
    Ok,
    Busy,         // another process holds the store; its data must not be touched
    Damaged,      // SQLite says the file is corrupt or no database at all
    Unavailable,  // the file could not be used for now (a full disk, an I/O error, no permission)
};

Attempt Classify(int code) {
    const int primary = code & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return Attempt::Busy;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return Attempt::Damaged;
    return Attempt::Unavailable;
}

// How long a write may wait for another process's lock: well under a frame, since writes run on the main
// thread. A write that cannot get the lock stays pending and is retried.
constexpr int BusyTimeoutMilliseconds = 5;
// How often a store that could not be opened, or has writes pending, is tried again between writes.
constexpr auto RetryInterval = std::chrono::seconds(1);

bool Exec(sqlite3* db, const char* sql, int& code) {
    code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK;
}

// Runs one statement whose parameters `bind` sets; true when it ran to completion.
template <typename Bind>
bool RunStatement(sqlite3* db, const char* sql, Bind&& bind) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        bind(statement);
        code = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return code == SQLITE_DONE;
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Reads every row into `values`; returns SQLITE_DONE when all were read.
template <typename Map>
int ReadValues(sqlite3* db, Map& values) {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(select);
        return code;
    }
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(select, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (static_cast<Kind>(sqlite3_column_int(select, 1))) {
        case Kind::Int: {
            auto wide = sqlite3_column_int64(select, 2);
            if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
                values.insert_or_assign(std::move(key), static_cast<int>(wide));
            break;
        }
        case Kind::Float:
            // SQLite keeps a NaN as NULL; reading it back as NaN returns what was stored.
            values.insert_or_assign(std::move(key), sqlite3_column_type(select, 2) == SQLITE_NULL
                                                        ? std::numeric_limits<float>::quiet_NaN()
                                                        : static_cast<float>(sqlite3_column_double(select, 2)));
            break;
        case Kind::String: {
            const void* text = sqlite3_column_blob(select, 2);
            auto size = static_cast<size_t>(sqlite3_column_bytes(select, 2));
            values.insert_or_assign(std::move(key), text ? std::string(static_cast<const char*>(text), size)
                                                         : std::string());
            break;
        }
        default:
            break; // a row this version does not understand is left alone
        }
    }
    sqlite3_finalize(select);
    return code;
}

// Opens the store at `file` and reads every value; on failure leaves `db` closed and says why.
template <typename Map>
Attempt TryOpen(const fs::path& file, sqlite3*& db, Map& values, std::string& reason) {
    db = nullptr;
    auto fail = [&](int code) {
        reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close(db);
        db = nullptr;
        values.clear();
        return Classify(code);
    };

    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK)
        return fail(code);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMilliseconds);

    // WAL with full synchronisation makes each committed write survive a crash of the process or the
    // machine; where WAL is unavailable the rollback journal with full synchronisation does the same.
    if (!Exec(db, "PRAGMA journal_mode=WAL", code) || !Exec(db, "PRAGMA synchronous=FULL", code))
        return fail(code);

    sqlite3_stmt* check = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK)
        return fail(code);
    code = sqlite3_step(check);
    const unsigned char* verdict = code == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    bool healthy = verdict && std::string_view(reinterpret_cast<const char*>(verdict)) == "ok";
    sqlite3_finalize(check);
    if (!healthy)
        return fail(code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_CORRUPT : code);

    if (!Exec(db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
              code))
        return fail(code);

    code = ReadValues(db, values);
    if (code != SQLITE_DONE)
        return fail(code);
    return Attempt::Ok;
}

fs::path AsidePath(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path base = file;
    base += std::string(".corrupt-") + stamp;
    fs::path candidate = base;
    std::error_code error;
    for (int n = 2; n < 1000 && fs::exists(fs::symlink_status(candidate, error)); ++n) {
        candidate = base;
        // Appended piece by piece: GCC 12 reports a false -Wrestrict on a literal added to a temporary string.
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

// Moves the store and its journal files out of the way; returns where the store went, or empty.
fs::path MoveAside(const fs::path& file) {
    std::error_code error;
    fs::path aside = AsidePath(file);
    fs::rename(file, aside, error);
    if (error)
        return {};
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path from = file;
        from += suffix;
        fs::path to = aside;
        to += suffix;
        if (fs::exists(fs::symlink_status(from, error)))
            fs::rename(from, to, error);
    }
    return aside;
}

// Reads what it can of a store that cannot be opened for writing; leaves the file untouched.
template <typename Map>
void ReadOnly(const fs::path& file, Map& values) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, BusyTimeoutMilliseconds);
        ReadValues(db, values);
    }
    sqlite3_close(db);
}

std::unique_ptr<Preferences>& SharedSlot() {
    static std::unique_ptr<Preferences> shared;
    return shared;
}

} // namespace

const char* PreferencesOpenResultName(PreferencesOpenResult result) {
    switch (result) {
    case PreferencesOpenResult::Opened: return "Opened";
    case PreferencesOpenResult::Created: return "Created";
    case PreferencesOpenResult::Recovered: return "Recovered";
    case PreferencesOpenResult::MemoryOnly: return "MemoryOnly";
    }
    return "Unknown";
}

std::unique_ptr<Preferences> Preferences::InMemory() { return std::unique_ptr<Preferences>(new Preferences()); }

std::unique_ptr<Preferences> Preferences::Open(const fs::path& path) {
    auto store = InMemory();
    store->file = path;
    std::error_code error;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), error);
    const auto status = fs::symlink_status(path, error);
    const bool existed = fs::exists(status);

    std::string reason;
    Attempt attempt = TryOpen(path, store->database, store->values, reason);
    if (attempt == Attempt::Ok) {
        store->openResult = existed ? PreferencesOpenResult::Opened : PreferencesOpenResult::Created;
        return store;
    }
    // Only what can never be a store is moved aside. A full disk, an I/O error or a lock leaves the file as
    // it is: the session reads what it can, goes on in memory, and saves once the file can be used again.
    const bool damaged = existed && (attempt == Attempt::Damaged || !fs::is_regular_file(status));
    if (!damaged) {
        if (existed)
            ReadOnly(path, store->values);
        store->retryOpen = true;
        store->nextRetry = std::chrono::steady_clock::now() + RetryInterval;
        Log::Error("Preferences: cannot use " + path.string() + " (" + reason +
                   "); settings are kept in memory and saved when it can be used again");
        return store;
    }

    fs::path aside = MoveAside(path);
    if (aside.empty()) {
        Log::Error("Preferences: cannot read " + path.string() + " (" + reason +
                   ") nor move it aside; settings last this session only");
        return store;
    }
    store->movedAside = aside;
    Log::Warning("Preferences: " + path.string() + " could not be read (" + reason + "); moved it to " +
                 aside.string() + " and starting with empty preferences");

    std::string retryReason;
    if (TryOpen(path, store->database, store->values, retryReason) == Attempt::Ok) {
        store->openResult = PreferencesOpenResult::Recovered;
    } else {
        Log::Error("Preferences: cannot create " + path.string() + " (" + retryReason +
                   "); settings last this session only");
    }
    return store;
}

Preferences::~Preferences() { sqlite3_close(database); }

Preferences& Preferences::Shared() {
    auto& slot = SharedSlot();
    if (!slot)
        slot = InMemory();
    return *slot;
}

PreferencesOpenResult Preferences::OpenShared(const fs::path& dataDirectory) {
    auto& slot = SharedSlot();
    slot.reset(); // close the old store before the same file is opened again
    slot = Open(dataDirectory / FileName);
    return slot->OpenResult();
}

void Preferences::CloseShared() { SharedSlot().reset(); }

bool Preferences::Store(std::string_view key, const Value& value) {
    values.insert_or_assign(std::string(key), value);
    pending.emplace(key);
    return Save(false);
}

bool Preferences::WriteRow(std::string_view key) {
    const auto found = values.find(key);
    if (found == values.end())
        return RunStatement(database, "DELETE FROM prefs WHERE key = ?1",
            [&](sqlite3_stmt* statement) { BindKey(statement, key); });
    const Value& value = found->second;
    return RunStatement(database, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)",
        [&](sqlite3_stmt* statement) {
            BindKey(statement, key);
            if (const int* i = std::get_if<int>(&value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int(statement, 3, *i);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
                sqlite3_bind_double(statement, 3, static_cast<double>(*f));
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        });
}

bool Preferences::Reopen(bool now) {
    if (!now && std::chrono::steady_clock::now() < nextRetry)
        return false;
    nextRetry = std::chrono::steady_clock::now() + RetryInterval;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> onDisk;
    std::string reason;
    if (TryOpen(file, database, onDisk, reason) != Attempt::Ok)
        return false;
    // What the file holds, with this session's changes on top.
    if (pendingDeleteAll)
        onDisk.clear();
    for (const std::string& key : pending) {
        if (const auto found = values.find(key); found != values.end())
            onDisk.insert_or_assign(key, found->second);
        else
            onDisk.erase(key);
    }
    values = std::move(onDisk);
    retryOpen = false;
    openResult = PreferencesOpenResult::Opened;
    Log::Debug("Preferences: " + file.string() + " can be used again");
    return true;
}

bool Preferences::SavePending() { return Save(true) && !HasPending(); }

bool Preferences::Save(bool now) {
    if (pending.empty() && !pendingDeleteAll)
        return true;
    if (!database) {
        // A store in memory for good has nothing to save; one that could not be opened tries again.
        if (!retryOpen || !Reopen(now)) {
            if (!retryOpen) {
                pending.clear();
                pendingDeleteAll = false;
            }
            return true;
        }
    }
    int code = SQLITE_OK;
    bool saved = Exec(database, "BEGIN IMMEDIATE", code);
    if (saved && pendingDeleteAll)
        saved = Exec(database, "DELETE FROM prefs", code);
    for (auto key = pending.begin(); saved && key != pending.end(); ++key)
        saved = WriteRow(*key);
    saved = saved && Exec(database, "COMMIT", code);
    if (!saved) {
        const std::string reason = sqlite3_errmsg(database);
        Exec(database, "ROLLBACK", code);
        nextRetry = std::chrono::steady_clock::now() + RetryInterval;
        if (!saveFailing)
            Log::Warning("Preferences: could not save to " + file.string() + " (" + reason +
                         "); the settings are kept in memory and saved later");
        saveFailing = true;
        return false;
    }
    pending.clear();
    pendingDeleteAll = false;
    if (saveFailing)
        Log::Debug("Preferences: the settings kept in memory are saved");
    saveFailing = false;
    return true;
}

void Preferences::RetryPending() {
    if ((pending.empty() && !pendingDeleteAll) || std::chrono::steady_clock::now() < nextRetry)
        return;
    Save(true);
}

void Preferences::RetrySharedPending() {
    if (auto& slot = SharedSlot())
        slot->RetryPending();
}

const Preferences::Value* Preferences::Find(std::string_view key) const {
    auto found = values.find(key);
    return found == values.end() ? nullptr : &found->second;
}

bool Preferences::SetInt(std::string_view key, int value) { return Store(key, value); }
bool Preferences::SetFloat(std::string_view key, float value) { return Store(key, value); }
bool Preferences::SetString(std::string_view key, std::string_view value) { return Store(key, std::string(value)); }

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

bool Preferences::DeleteKey(std::string_view key) {
    if (auto found = values.find(key); found != values.end())
        values.erase(found);
    pending.emplace(key);
    return Save(false);
}

bool Preferences::DeleteAll() {
    values.clear();
    pending.clear();
    pendingDeleteAll = true;
    return Save(false);
}

} // namespace Quillmere::Engine
