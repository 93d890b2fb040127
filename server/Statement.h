#pragma once
// One prepared SQLite statement. Values only ever enter through bound parameters (1-based indexes). A statement
// lent from the database's cache is reset and handed back when this object goes; any other one is finalized.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Quillmere::Server {

class Statement {
public:
    enum class StepResult { Row, Done, Error };

    Statement() = default;
    Statement(sqlite3* database, sqlite3_stmt* statement);
    // A cached statement: lent while *inUse is true; the destructor resets it and clears the flag.
    Statement(sqlite3* database, sqlite3_stmt* statement, bool* inUse);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool IsValid() const { return statement != nullptr; }

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);
    Statement& Bind(int index, const std::optional<std::string>& value);
    Statement& Bind(int index, const std::optional<std::int64_t>& value);
    Statement& BindNull(int index);

    // Runs one step. A failed bind before it turns the step into Error.
    StepResult Step();
    // Steps until done; false on any error or if a row came back.
    bool Run();

    std::int64_t ColumnInt(int column) const;
    std::string ColumnText(int column) const;
    std::optional<std::string> ColumnOptionalText(int column) const;
    std::optional<std::int64_t> ColumnOptionalInt(int column) const;

private:
    void Note(int code);
    void Release();

    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    bool* lentFlag = nullptr;
    bool bindFailed = false;
};

} // namespace Quillmere::Server
