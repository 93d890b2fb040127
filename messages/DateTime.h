// A calendar date and wall-clock time, and the hook that turns a server date-time text into local time.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace Quillmere::Models {

// A plain date and time with no time zone; the default is the earliest moment, 1-01-01 00:00:00.
struct DateTime {
    std::int32_t Year = 1;
    std::int32_t Month = 1;
    std::int32_t Day = 1;
    std::int32_t Hour = 0;
    std::int32_t Minute = 0;
    std::int32_t Second = 0;

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Parses a server date-time text, "year,month,day,hour,minute,second" (leading zeros allowed), with no
// conversion. Extra pieces after the sixth are ignored. Empty when the text does not hold six integers.
std::optional<DateTime> ParseServerDateTime(std::string_view text);

// Converts a server date-time text to the device's local clock. The server-time manager installs it on the main
// thread once the clock offset is known, and the accessors that call it run there too; while it is empty,
// ServerToLocalDateTime only parses.
using ServerDateTimeConverter = std::function<DateTime(std::string_view serverDateTimeString)>;
extern ServerDateTimeConverter ServerDateTimeHook;

// The record accessors' conversion: the hook when set, else the parsed text; a text that does not parse gives
// the default DateTime.
DateTime ServerToLocalDateTime(std::string_view serverDateTimeString);

} // namespace Quillmere::Models
