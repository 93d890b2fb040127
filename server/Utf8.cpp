/*
 * Decodes one code point: the lead byte gives the length, each continuation byte adds six bits,
 * and a last range check refuses values that the bit patterns alone let through.
 */
#include "server/Utf8.h"

namespace Quillmere::Server::Utf8 {

std::optional<CodePoint> CodePointAt(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    CodePoint point;
    if (lead < 0x80) {
        point.Code = lead;
        point.Length = 1;
        return point;
    }
    if ((lead & 0xe0) == 0xc0) {
        point.Length = 2;
        point.Code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        point.Length = 3;
        point.Code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        point.Length = 4;
        point.Code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which would otherwise read past the end of a cut-off sequence.
    if (text.size() < point.Length)
        return std::nullopt;
    for (std::size_t k = 1; k < point.Length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[k]);
        if ((next & 0xc0) != 0x80)
            return std::nullopt;
        point.Code = (point.Code << 6) | (next & 0x3f);
    }
    // Indexed by length. The bytes C0 80 decode to 0, below the 0x80 that two bytes must reach, so
    // they are refused.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point.Code < Smallest[point.Length] || point.Code > 0x10ffff || (point.Code >= 0xd800 && point.Code <= 0xdfff))
        return std::nullopt;
    return point;
}

} // namespace Quillmere::Server::Utf8
