// Helpers that build and print MessagePack byte strings for the wire-format tests.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Models::Testing {

// "92 d2 00 00 00 02 80" -> bytes; spaces are ignored.
std::vector<std::uint8_t> Hex(std::string_view text);
std::string ToHex(std::span<const std::uint8_t> bytes);

// Appends pieces of a hand-written MessagePack value.
class Bytes {
public:
    Bytes& Raw(std::string_view hex);
    Bytes& Str(std::string_view text);  // shortest string header
    Bytes& Str8(std::string_view text);
    Bytes& Str16(std::string_view text);
    Bytes& Int(std::int64_t value);  // shortest form, as a peer of ours writes it
    Bytes& Append(std::span<const std::uint8_t> more);

    const std::vector<std::uint8_t>& Data() const { return data; }
    operator std::span<const std::uint8_t>() const { return data; }

private:
    std::vector<std::uint8_t> data;
};

} // namespace Quillmere::Models::Testing
