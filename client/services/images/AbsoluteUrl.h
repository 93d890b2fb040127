#pragma once
// Parses a web address that must be absolute and writes it in one normalised form, so that one picture
// has one cache key however its address was spelled.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Services {

class AbsoluteUrl {
public:
    // Longer addresses are refused: no real picture address comes near it, and the address rewrite's
    // regular expression must never see text long enough to exhaust the stack.
    static constexpr std::size_t MaxLength = 4096;

    // The normalised form of an absolute http or https address, or none when the text is not one.
    // Normalising lowercases the scheme and host, drops the scheme's default port, gives an empty path
    // "/", resolves "." and ".." segments, turns "\" in the path into "/" and percent-encodes blanks,
    // control characters and bytes outside ASCII.
    static std::optional<std::string> Normalise(std::string_view text);
};

} // namespace Quillmere::Services
