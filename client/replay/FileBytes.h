#pragma once
// The byte-level pieces the replay room's files share: little-endian words, the checksum that guards each
// stored block, and a MessagePack string read back as raw bytes.

#include "messages/MsgPackReader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Quillmere::Replay::FileBytes {

inline void PutLittle32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline std::uint32_t Little32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

// FNV-1a: enough to tell a changed byte from a sound block; the files guard against damage, not forgery.
inline std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

// A string's bytes as they are, whatever they hold.
inline bool ReadBytes(Models::MsgPackReader& reader, std::string& text) {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0;
    if (!reader.ReadStringBytes(bytes, size))
        return false;
    text.assign(reinterpret_cast<const char*>(bytes), size);
    return true;
}

} // namespace Quillmere::Replay::FileBytes
