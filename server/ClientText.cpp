/*
 * Decodes UTF-8 by hand, one sequence at a time, to check client text and to prepare it for a log
 * line. Both public functions run the text through the same decoder and drop what it consumed from
 * the front of their view. They differ on a malformed byte: the check stops there, while the log
 * form escapes it and goes on.
 */
#include "server/ClientText.h"

#include <fmt/format.h>

namespace Quillmere::Server::ClientText {
namespace {

// The length of the well-formed UTF-8 sequence at the start of text and its code point; 0 when there is none.
std::size_t SequenceAt(std::string_view text, char32_t& code) {
    // Reads the first byte unchecked, so text must not be empty; both callers loop only while
    // something is left.
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[k]);
        if ((next & 0xc0) != 0x80)
            return 0;
        // A continuation byte adds six bits: c3 a9 starts as 3 and becomes (3 << 6) | 0x29 = 0xe9.
        code = (code << 6) | (next & 0x3f);
    }
    // The bytes c0 af would decode to 0x2f, which fits in one byte, so they are refused.
    const bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) ||
                          (length == 4 && code < 0x10000);
    if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

} // namespace

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = SequenceAt(text, code);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string EscapeForLog(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = SequenceAt(text, code);
        if (length == 0) {
            // Only one byte is skipped, so a valid sequence right after it is still found.
            escaped += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
            continue;
        }
        if (code == '\n')
            escaped += "\\n";
        else if (code == '\r')
            escaped += "\\r";
        else if (code == '\t')
            escaped += "\\t";
        else if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0))
            escaped += fmt::format("\\x{:02x}", static_cast<unsigned>(code));
        else
            escaped.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return escaped;
}

} // namespace Quillmere::Server::ClientText
