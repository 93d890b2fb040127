/*
 * Both UTF-8 loops peel one code point at a time off the front of a view, and Utf8::CodePointAt
 * decides what is well-formed. The validity check stops at the first failure, while the log form
 * escapes the offending byte and carries on.
 */
#include "server/ClientText.h"

#include "server/Utf8.h"

#include <fmt/format.h>

namespace Quillmere::Server::ClientText {

bool IsControlCharacter(char32_t code) {
    return code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0);
}

bool IsBidiControl(char32_t code) {
    return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::optional<Utf8::CodePoint> point = Utf8::CodePointAt(text);
        if (!point)
            return false;
        text.remove_prefix(point->Length);
    }
    return true;
}

std::string EscapeForLog(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        const std::optional<Utf8::CodePoint> point = Utf8::CodePointAt(text);
        if (!point) {
            // Only one byte is skipped, so a good character right after a stray byte survives:
            // byte FF followed by A becomes \xff and then A. The cast keeps a negative char from
            // being sign-extended.
            escaped += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        const char32_t code = point->Code;
        if (code == '\n')
            escaped += "\\n";
        else if (code == '\r')
            escaped += "\\r";
        else if (code == '\t')
            escaped += "\\t";
        else if (IsControlCharacter(code))
            escaped += fmt::format("\\x{:02x}", static_cast<unsigned>(code));
        else
            escaped.append(text.substr(0, point->Length));
        text.remove_prefix(point->Length);
    }
    return escaped;
}

} // namespace Quillmere::Server::ClientText
