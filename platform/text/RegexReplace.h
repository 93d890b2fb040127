#pragma once
// Regular-expression replace with ECMAScript patterns; "$&" and "$1" in the replacement refer to matches.

#include "platform/Expected.h"

#include <string>
#include <string_view>

namespace Quillmere::Platform {

// Replaces every match. A pattern that does not compile returns the compiler's message as the error.
Expected<std::string, std::string> RegexReplace(const std::string& input, std::string_view pattern,
                                                std::string_view replacement);

} // namespace Quillmere::Platform
