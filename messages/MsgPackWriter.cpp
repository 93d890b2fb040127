#include "messages/MsgPackWriter.h"

#include <algorithm>
#include <cassert>

namespace Quillmere::Models {

namespace {

// The first room taken when the vector has no spare capacity; a typical message fits in it.
constexpr std::size_t InitialRoom = 256;
// Spare capacity beyond this is left alone: sizing ahead zero-fills, which would cost more than a regrowth.
constexpr std::size_t LargestFirstRoom = 64 * 1024;

} // namespace

MsgPackWriter::MsgPackWriter(std::vector<std::uint8_t>& target) : out(target)
{
    const std::size_t start = out.size();
    // Spare capacity is used first, so that a buffer reused across messages is not reallocated.
    const std::size_t spare = out.capacity() - start;
    out.resize(start + std::clamp(spare, InitialRoom, LargestFirstRoom));
    cursor = out.data() + start;
    end = out.data() + out.size();
}

void MsgPackWriter::Grow(std::size_t size)
{
    assert(!finished);
    const std::size_t used = Size();
    out.resize(std::max(out.size() * 2, used + size + InitialRoom));
    cursor = out.data() + used;
    end = out.data() + out.size();
}

void MsgPackWriter::WriteInt32Fixed(std::int32_t value)
{
    std::uint8_t* at = Reserve(5);
    at[0] = 0xd2;
    PutBigEndian32(at + 1, static_cast<std::uint32_t>(value));
    cursor = at + 5;
}

} // namespace Quillmere::Models
