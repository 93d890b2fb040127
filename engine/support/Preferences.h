#pragma once
// The persisted key-value store for user settings: integers, floats and texts by key, each write durable on
// disk before it returns (one SQLite transaction per write). A damaged file is moved aside and the store
// starts empty; nothing here throws or crashes on a bad file.

#include <filesystem>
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
};

} // namespace Quillmere::Engine
