/*
 * Converts between Unix seconds and the comma-separated text through the C library's broken-down
 * local time, so the results depend on the process's time zone. Format and NextLocalMidnight take
 * a moment apart with localtime_r; Parse and NextLocalMidnight put one together with mktime.
 */
#include "server/ServerDateTime.h"

#include <array>
#include <charconv>
#include <ctime>

#include <fmt/format.h>

namespace Quillmere::Server::ServerDateTime {

std::string Format(UnixSeconds moment) {
    const std::time_t t = static_cast<std::time_t>(moment);
    std::tm local{};
    localtime_r(&t, &local);
    return fmt::format("{:04},{:02},{:02},{:02},{:02},{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<UnixSeconds> Parse(std::string_view text) {
    std::array<int, 6> fields{};
    std::size_t index = 0;
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    while (index < fields.size()) {
        auto [next, error] = std::from_chars(cursor, end, fields[index]);
        // from_chars fails on an empty field, a leading space or plus sign, and a number too large
        // for int.
        if (error != std::errc{} || next == cursor)
            return std::nullopt;
        cursor = next;
        ++index;
        // A comma must follow each of the first five fields but not the sixth, so a trailing one
        // is left over and fails the end check below.
        if (index < fields.size()) {
            if (cursor == end || *cursor != ',')
                return std::nullopt;
            ++cursor;
        }
    }
    if (cursor != end)
        return std::nullopt;

    const auto [year, month, day, hour, minute, second] = fields;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;

    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime find out whether summer time applies on that date.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // mktime normalises out-of-range days (31 February becomes 3 March); such text names no real moment.
    if (t == static_cast<std::time_t>(-1) || local.tm_mday != day || local.tm_mon != month - 1)
        return std::nullopt;
    return static_cast<UnixSeconds>(t);
}

UnixSeconds NextLocalMidnight(UnixSeconds moment) {
    const std::time_t t = static_cast<std::time_t>(moment);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Day 32 is fine here, since mktime carries it over: 31 December becomes 1 January. Adding
    // 86400 seconds instead would miss midnight on days when the clocks change.
    local.tm_mday += 1;
    local.tm_isdst = -1;
    return static_cast<UnixSeconds>(std::mktime(&local));
}

} // namespace Quillmere::Server::ServerDateTime
