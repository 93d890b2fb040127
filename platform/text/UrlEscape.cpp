/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character becomes several "%XX" groups: "é"
 * gives "%C3%A9".
 */
#include "platform/text/UrlEscape.h"

namespace Quillmere::Platform {

std::string UrlEscapeFormData(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string escaped;
    // The worst case is three characters for each byte.
    escaped.reserve(text.size() * 3);
    for (const char c : text) {
        // Without the cast, a negative char would give a negative index into digits.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                          byte == '*' || byte == '-' || byte == '.' || byte == '_';
        if (kept) {
            escaped += c;
        } else if (byte == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += digits[byte >> 4];
            escaped += digits[byte & 0xf];
        }
    }
    return escaped;
}

} // namespace Quillmere::Platform
