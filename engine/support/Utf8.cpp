/*
 * Converts between UTF-8 bytes and UTF-32 code points without keeping state. Decode takes a
 * sequence length from the lead byte, gathers the continuation bytes and checks the finished
 * value, while Encode picks the length from the value itself. Neither reports an error, so callers
 * cannot tell a replaced character from a U+FFFD already in the input.
 */
#include "engine/support/Utf8.h"

namespace Quillmere::Engine::Utf8 {

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // Each pass consumes at least one byte and appends one character, so this capacity is enough.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const std::size_t at = i + static_cast<std::size_t>(k);
            // Past the end a 0 stands in, which fails the continuation test just as a wrong byte
            // does.
            const auto next = at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
            if ((next & 0xC0) != 0x80) {
                // A cut or broken sequence: the bytes read so far become one replacement character.
                valid = false;
                // Leaves the offending byte to be read as the next lead: E2 82 41 gives U+FFFD,
                // then 'A'.
                extra = k - 1;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by continuation count, this rejects overlong forms: C0 80 yields 0, below 0x80.
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = U'\uFFFD';
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = U'\uFFFD';
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // For example, U+20AC becomes E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace Quillmere::Engine::Utf8
