#pragma once
// The server's one reading of UTF-8: the code point at the start of a text, for the checks on client texts
// (well-formed, printable, safe for a log line).

#include <cstddef>
#include <optional>
#include <string_view>

namespace Quillmere::Server::Utf8 {

struct CodePoint {
    char32_t Code = 0;
    std::size_t Length = 0;  // in bytes, 1 to 4
};

// The well-formed sequence at the start of text: no stray or missing continuation bytes, no overlong form, no
// surrogate and nothing past U+10FFFF. Empty for such bytes and for an empty text.
std::optional<CodePoint> CodePointAt(std::string_view text);

} // namespace Quillmere::Server::Utf8
