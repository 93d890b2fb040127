#pragma once
// The persisted key-value store for user settings: integers, floats and texts by key, each write durable on
// disk before it returns (one SQLite transaction per write). A file SQLite calls corrupt is moved aside and
// the store starts empty. A file that cannot be used for now (a full disk, an I/O error, another process's
// lock) is left as it is: values stay in memory and the writes that could not be made are retried, by later
// writes and by RetryPending, without ever waiting long on the main thread. Nothing here throws.

#include <chrono>
#include <filesystem>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;

namespace Quillmere::Engine {

enum class PreferencesOpenResult {
    Opened,         // an existing store was read
    Created,        // no store existed; a new one was made
    Recovered,      // the old file could not be read, was moved aside, and a new one was made
    MemoryOnly,     // no file could be used; values last until the process ends
};

const char* PreferencesOpenResultName(PreferencesOpenResult result);

class Preferences {
public:
    // The file name of the store inside the data directory.
    static constexpr const char* FileName = "preferences.sqlite3";

    // Opens (or creates) the store at `file`, creating its directory if needed. Never fails: when no file can
    // be used the store keeps its values in memory and says so through OpenResult().
    static std::unique_ptr<Preferences> Open(const std::filesystem::path& file);
    static std::unique_ptr<Preferences> InMemory();

    // The process-wide store, for the main thread. Until OpenShared is called it is an in-memory store.
    static Preferences& Shared();
    static PreferencesOpenResult OpenShared(const std::filesystem::path& dataDirectory);
    static void CloseShared();

    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Each setter replaces whatever the key held, of any kind. It returns false when the value could not be
    // written to disk; the value is then still kept for the rest of the session.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // A key that is missing or holds another kind reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Saves the writes that could not be made yet; at most once a second, so that it can run every frame.
    void RetryPending();
    // RetryPending of the shared store, if one is open (the world calls it once per frame).
    static void RetrySharedPending();
    // Tries the pending writes now; true when nothing is left pending.
    bool SavePending();
    bool HasPending() const { return !pending.empty() || pendingDeleteAll; }

    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    PreferencesOpenResult OpenResult() const { return openResult; }
    bool Persistent() const { return database != nullptr; }
    const std::filesystem::path& File() const { return file; }
    // Where an unreadable file was moved by Open; empty when nothing was moved.
    const std::filesystem::path& MovedAsideTo() const { return movedAside; }

private:
    using Value = std::variant<int, float, std::string>;

    Preferences() = default;
    bool Store(std::string_view key, const Value& value);
    // Writes the key's current value, or deletes its row when it has none. Inside SavePending's transaction.
    bool WriteRow(std::string_view key);
    // Writes what is pending in one transaction; `now` ignores the retry interval of a store not yet opened.
    bool Save(bool now);
    // Opens a store that could not be opened before; unless `now`, at most once per retry interval.
    bool Reopen(bool now);
    const Value* Find(std::string_view key) const;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    sqlite3* database = nullptr;
    std::filesystem::path file;
    std::filesystem::path movedAside;
    PreferencesOpenResult openResult = PreferencesOpenResult::MemoryOnly;
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
    // Keys changed in memory and not yet on disk; DeleteAll not yet on disk.
    std::set<std::string, std::less<>> pending;
    bool pendingDeleteAll = false;
    bool retryOpen = false;   // the file could not be opened for now; try again
    bool saveFailing = false; // the last save failed (warned once until one succeeds)
    std::chrono::steady_clock::time_point nextRetry{};
};

} // namespace Quillmere::Engine
