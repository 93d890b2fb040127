/*
 * Turns comma-separated server date-time text into a DateTime, either through the installable hook
 * or through the parser here, which checks the number syntax but no calendar ranges.
 */
#include "messages/DateTime.h"

#include <charconv>

namespace Quillmere::Models {

ServerDateTimeConverter ServerDateTimeHook;

std::optional<DateTime> ParseServerDateTime(std::string_view text)
{
    std::int32_t parts[6] = {};
    std::size_t position = 0;
    for (int i = 0; i < 6; ++i) {
        const std::size_t comma = text.find(',', position);
        const std::string_view piece =
            text.substr(position, comma == std::string_view::npos ? std::string_view::npos : comma - position);
        const char* first = piece.data();
        const char* last = piece.data() + piece.size();
        // from_chars accepts a minus sign but no plus, so one leading plus is skipped by hand.
        if (first != last && *first == '+') {
            ++first;
        }
        const auto [end, error] = std::from_chars(first, last, parts[i]);
        // The end check refuses trailing characters: "12x" stops at the x and fails the whole
        // text.
        if (error != std::errc{} || end != last || first == last) {
            return std::nullopt;
        }
        if (comma == std::string_view::npos) {
            // Running out of commas is right only at the sixth piece.
            if (i != 5) {
                return std::nullopt;
            }
            break;
        }
        position = comma + 1;
    }
    return DateTime{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
}

DateTime ServerToLocalDateTime(std::string_view serverDateTimeString)
{
    if (ServerDateTimeHook) {
        return ServerDateTimeHook(serverDateTimeString);
    }
    return ParseServerDateTime(serverDateTimeString).value_or(DateTime{});
}

} // namespace Quillmere::Models
