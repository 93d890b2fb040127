/*
 * Wraps a prepared SQLite statement from binding to reading columns. Bind calls chain and remember
 * a failure in bindFailed, which makes Step return Error without running. The Column methods read
 * the current row, so they belong after a Step that returned Row. lentFlag decides how the
 * statement ends: finalized when null, otherwise reset and handed back.
 */
#include "server/Statement.h"

#include "server/ServerLog.h"

#include <sqlite3.h>

#include <utility>

namespace Quillmere::Server {

Statement::Statement(sqlite3* databaseHandle, sqlite3_stmt* statementHandle)
    : database(databaseHandle), statement(statementHandle) {}

Statement::Statement(sqlite3* databaseHandle, sqlite3_stmt* statementHandle, bool* inUse)
    : database(databaseHandle), statement(statementHandle), lentFlag(inUse) {}

Statement::~Statement() {
    Release();
}

void Statement::Release() {
    if (!statement)
        return;
    if (lentFlag) {
        // Back to the cache: no open read, no leftover values for the next user.
        sqlite3_reset(statement);
        // Resetting keeps the bound values, so they are cleared separately. The flag drops last,
        // once the statement is ready to be lent again.
        sqlite3_clear_bindings(statement);
        *lentFlag = false;
    } else {
        sqlite3_finalize(statement);
    }
    // Makes a second Release do nothing, for example the destructor's.
    statement = nullptr;
    lentFlag = nullptr;
}

Statement::Statement(Statement&& other) noexcept
    : database(std::exchange(other.database, nullptr)), statement(std::exchange(other.statement, nullptr)),
      lentFlag(std::exchange(other.lentFlag, nullptr)), bindFailed(other.bindFailed) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // The statement held so far must go first, or it would never be finalized or its flag
        // would stay set.
        Release();
        database = std::exchange(other.database, nullptr);
        statement = std::exchange(other.statement, nullptr);
        lentFlag = std::exchange(other.lentFlag, nullptr);
        bindFailed = other.bindFailed;
    }
    return *this;
}

void Statement::Note(int code) {
    if (code != SQLITE_OK)
        bindFailed = true;
}

Statement& Statement::Bind(int index, std::int64_t value) {
    // Without a statement the bind is skipped and Step reports the Error, so a chain needs no
    // checks between calls.
    if (statement)
        Note(sqlite3_bind_int64(statement, index, value));
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
    if (statement)
        Note(sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::string>& value) {
    // The explicit string_view selects the text overload; a plain std::string would also convert
    // to the optional one.
    return value ? Bind(index, std::string_view(*value)) : BindNull(index);
}

Statement& Statement::Bind(int index, const std::optional<std::int64_t>& value) {
    return value ? Bind(index, *value) : BindNull(index);
}

Statement& Statement::BindNull(int index) {
    if (statement)
        Note(sqlite3_bind_null(statement, index));
    return *this;
}

Statement::StepResult Statement::Step() {
    if (!statement || bindFailed)
        return StepResult::Error;
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW)
        return StepResult::Row;
    if (code == SQLITE_DONE)
        return StepResult::Done;
    ServerLog::Error(std::string("SQLite step failed: ") + sqlite3_errmsg(database));
    return StepResult::Error;
}

bool Statement::Run() {
    return Step() == StepResult::Done;
}

std::int64_t Statement::ColumnInt(int column) const {
    return sqlite3_column_int64(statement, column);
}

std::string Statement::ColumnText(int column) const {
    // The text is fetched before its size, so that the size is that of the converted text. NULL
    // becomes an empty string.
    const auto* text = sqlite3_column_text(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size)) : std::string();
}

std::optional<std::string> Statement::ColumnOptionalText(int column) const {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    return ColumnText(column);
}

std::optional<std::int64_t> Statement::ColumnOptionalInt(int column) const {
    // ColumnInt gives 0 for NULL, so the type test is what tells it from a stored 0.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return std::nullopt;
    return ColumnInt(column);
}

} // namespace Quillmere::Server
