#pragma once
// The server date-time text: year,month,day,hour,minute,second in the server's local clock, no zone.

#include "server/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Server::ServerDateTime {

// "2024,03,09,17,05,00" for that local moment; fields are zero-padded to a fixed width.
std::string Format(UnixSeconds moment);

// The inverse of Format (leading zeros optional); empty for text that is not six integers forming a valid
// local date and time.
std::optional<UnixSeconds> Parse(std::string_view text);

// The first local midnight strictly after the moment.
UnixSeconds NextLocalMidnight(UnixSeconds moment);

} // namespace Quillmere::Server::ServerDateTime
