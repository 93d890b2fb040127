/*
 * Implements the builder with which the tests write MessagePack by hand, and the hex conversions
 * around it. Raw parses hex text, while the string and integer methods choose or force a header
 * and append their payload. They all append to one buffer and return the same object, so calls
 * chain in wire order. Nothing checks that the pieces form a complete value, so container counts
 * are up to the caller.
 */
#include "tests/messages/TestBytes.h"

#include <cassert>
#include <cstdio>

namespace Quillmere::Models::Testing {

std::vector<std::uint8_t> Hex(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    int nibbles = 0;
    std::uint8_t current = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            value = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            value = c - 'A' + 10;
        } else {
            // A space leaves a half-read byte as it is, so "9 2" reads as 92 just like "92" does.
            assert(c == ' ');
            continue;
        }
        // The first digit ends up in the high half: for "d2", 0x0d is shifted to 0xd0 and joined
        // with 2.
        current = static_cast<std::uint8_t>((current << 4) | value);
        if (++nibbles == 2) {
            bytes.push_back(current);
            nibbles = 0;
            current = 0;
        }
    }
    assert(nibbles == 0);
    return bytes;
}

std::string ToHex(std::span<const std::uint8_t> bytes)
{
    std::string text;
    // Room for a space, two digits and the terminating zero.
    char piece[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(piece, sizeof piece, i == 0 ? "%02x" : " %02x", bytes[i]);
        text += piece;
    }
    return text;
}

Bytes& Bytes::Raw(std::string_view hex)
{
    const auto more = Hex(hex);
    data.insert(data.end(), more.begin(), more.end());
    return *this;
}

Bytes& Bytes::Str(std::string_view text)
{
    if (text.size() <= 31) {
        // The short header keeps the length in its low five bits, hence the limit of 31: "Coin"
        // starts with a4.
        data.push_back(static_cast<std::uint8_t>(0xa0 | text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    return text.size() <= 255 ? Str8(text) : Str16(text);
}

Bytes& Bytes::Str8(std::string_view text)
{
    // The length has a single byte, so the text may be at most 255 bytes. Short texts are accepted
    // too, which lets a test write a header longer than needed.
    data.push_back(0xd9);
    data.push_back(static_cast<std::uint8_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
    return *this;
}

Bytes& Bytes::Str16(std::string_view text)
{
    data.push_back(0xda);
    // The length goes high byte first and has to fit in 16 bits.
    data.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    data.push_back(static_cast<std::uint8_t>(text.size()));
    data.insert(data.end(), text.begin(), text.end());
    return *this;
}

Bytes& Bytes::Int(std::int64_t value)
{
    auto bigEndian = [this](std::uint64_t bits, int size) {
        for (int i = size - 1; i >= 0; --i) {
            // Sends the lowest size bytes, highest first. 300 in two bytes becomes 01 2c, and a
            // negative number keeps its two's complement bits, so -33 in one byte becomes df.
            data.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    };
    if (value >= 0 && value <= 127) {
        data.push_back(static_cast<std::uint8_t>(value));
    } else if (value < 0 && value >= -32) {
        // The low byte of -32 to -1 is already the one-byte form: -20 becomes ec.
        data.push_back(static_cast<std::uint8_t>(value));
    } else if (value > 0) {
        // Zero was taken by the first branch, so this one sees 128 and up, and the last one sees
        // only numbers below -32.
        data.push_back(value <= 0xff ? 0xcc : value <= 0xffff ? 0xcd : value <= 0xffffffffLL ? 0xce : 0xcf);
        bigEndian(static_cast<std::uint64_t>(value), value <= 0xff ? 1 : value <= 0xffff ? 2 : value <= 0xffffffffLL ? 4 : 8);
    } else {
        const int size = value >= -128 ? 1 : value >= -32768 ? 2 : value >= INT32_MIN ? 4 : 8;
        data.push_back(size == 1 ? 0xd0 : size == 2 ? 0xd1 : size == 4 ? 0xd2 : 0xd3);
        bigEndian(static_cast<std::uint64_t>(value), size);
    }
    return *this;
}

Bytes& Bytes::Append(std::span<const std::uint8_t> more)
{
    // The span must not view this object's own data, because growing the vector would invalidate
    // it during the insert.
    data.insert(data.end(), more.begin(), more.end());
    return *this;
}

} // namespace Quillmere::Models::Testing
