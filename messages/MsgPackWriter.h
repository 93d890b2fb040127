// A MessagePack writer that appends to a byte vector: shortest integer and string forms, or the five-byte int32.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Quillmere::Models {

class MsgPackWriter {
public:
    // Appends after the bytes already in out. The vector is sized ahead while writing; Finish (or the
    // destructor) trims it to what was written. Nothing else may touch out until then.
    explicit MsgPackWriter(std::vector<std::uint8_t>& out);
    // The same with the room taken first: enough for what the caller knows it writes. Sizing ahead zero-fills,
    // so a small message in a large reused buffer pays for its own size, not for the buffer's spare capacity.
    MsgPackWriter(std::vector<std::uint8_t>& target, std::size_t firstRoom)
        : out(target), cursor(nullptr), end(nullptr)
    {
        // Inline, with Finish and Size: a small message costs only a few stores, and calls would be a good
        // part of it.
        const std::size_t start = out.size();
        out.resize(start + (firstRoom > 0 ? firstRoom : 1));
        cursor = out.data() + start;
        end = out.data() + out.size();
    }
    ~MsgPackWriter() { Finish(); }
    MsgPackWriter(const MsgPackWriter&) = delete;
    MsgPackWriter& operator=(const MsgPackWriter&) = delete;

    void Finish()
    {
        if (!finished) {
            finished = true;
            out.resize(Size());
        }
    }

    void WriteNil() { Put8(Reserve(1), 0xc0); }
    void WriteBool(bool value) { Put8(Reserve(1), value ? 0xc3 : 0xc2); }
    void WriteInt32(std::int32_t value) { PutInt32(Reserve(5), value); }
    void WriteInt32Fixed(std::int32_t value);  // always d2 and four big-endian bytes
    void WriteString(std::string_view text);
    void WriteArrayHeader(std::uint32_t count) { PutContainerHeader(Reserve(5), count, 0x90, 0xdc); }
    void WriteMapHeader(std::uint32_t count) { PutContainerHeader(Reserve(5), count, 0x80, 0xde); }

    // Unchecked writes for callers that reserved room for a run of small values at once.
    void Ensure(std::size_t size) { Reserve(size); }
    void PutInt32(std::int32_t value) { PutInt32(cursor, value); }
    void PutBool(bool value) { Put8(cursor, value ? 0xc3 : 0xc2); }
    void PutMapHeader(std::uint32_t count) { PutContainerHeader(cursor, count, 0x80, 0xde); }
    template <std::size_t N>
    void PutRaw(const std::array<std::uint8_t, N>& bytes)
    {
        std::memcpy(cursor, bytes.data(), N);
        cursor += N;
    }

    std::size_t Size() const { return static_cast<std::size_t>(cursor - out.data()); }

private:
    std::uint8_t* Reserve(std::size_t size)
    {
        if (static_cast<std::size_t>(end - cursor) < size) {
            Grow(size);
        }
        return cursor;
    }
    void Grow(std::size_t size);

    void Put8(std::uint8_t* at, std::uint8_t value)
    {
        *at = value;
        cursor = at + 1;
    }
    void PutBigEndian16(std::uint8_t* at, std::uint16_t value)
    {
        at[0] = static_cast<std::uint8_t>(value >> 8);
        at[1] = static_cast<std::uint8_t>(value);
    }
    void PutBigEndian32(std::uint8_t* at, std::uint32_t value)
    {
        at[0] = static_cast<std::uint8_t>(value >> 24);
        at[1] = static_cast<std::uint8_t>(value >> 16);
        at[2] = static_cast<std::uint8_t>(value >> 8);
        at[3] = static_cast<std::uint8_t>(value);
    }
    void PutInt32(std::uint8_t* at, std::int32_t value);
    void PutContainerHeader(std::uint8_t* at, std::uint32_t count, std::uint8_t fixBase, std::uint8_t format16);

    std::vector<std::uint8_t>& out;
    std::uint8_t* cursor;
    std::uint8_t* end;
    bool finished = false;
};

inline void MsgPackWriter::PutInt32(std::uint8_t* at, std::int32_t value)
{
    if (value >= 0) {
        const auto bits = static_cast<std::uint32_t>(value);
        if (bits <= 0x7f) {
            at[0] = static_cast<std::uint8_t>(bits);
            cursor = at + 1;
        } else if (bits <= 0xff) {
            at[0] = 0xcc;
            at[1] = static_cast<std::uint8_t>(bits);
            cursor = at + 2;
        } else if (bits <= 0xffff) {
            at[0] = 0xcd;
            PutBigEndian16(at + 1, static_cast<std::uint16_t>(bits));
            cursor = at + 3;
        } else {
            at[0] = 0xce;
            PutBigEndian32(at + 1, bits);
            cursor = at + 5;
        }
        return;
    }
    if (value >= -32) {
        at[0] = static_cast<std::uint8_t>(value);
        cursor = at + 1;
    } else if (value >= -128) {
        at[0] = 0xd0;
        at[1] = static_cast<std::uint8_t>(value);
        cursor = at + 2;
    } else if (value >= -32768) {
        at[0] = 0xd1;
        PutBigEndian16(at + 1, static_cast<std::uint16_t>(value));
        cursor = at + 3;
    } else {
        at[0] = 0xd2;
        PutBigEndian32(at + 1, static_cast<std::uint32_t>(value));
        cursor = at + 5;
    }
}

inline void MsgPackWriter::PutContainerHeader(std::uint8_t* at, std::uint32_t count, std::uint8_t fixBase,
                                              std::uint8_t format16)
{
    if (count <= 15) {
        at[0] = static_cast<std::uint8_t>(fixBase | count);
        cursor = at + 1;
    } else if (count <= 0xffff) {
        at[0] = format16;
        PutBigEndian16(at + 1, static_cast<std::uint16_t>(count));
        cursor = at + 3;
    } else {
        at[0] = static_cast<std::uint8_t>(format16 + 1);
        PutBigEndian32(at + 1, count);
        cursor = at + 5;
    }
}

inline void MsgPackWriter::WriteString(std::string_view text)
{
    const std::size_t size = text.size();
    std::uint8_t* at = Reserve(size + 5);
    if (size <= 31) {
        at[0] = static_cast<std::uint8_t>(0xa0 | size);
        at += 1;
    } else if (size <= 0xff) {
        at[0] = 0xd9;
        at[1] = static_cast<std::uint8_t>(size);
        at += 2;
    } else if (size <= 0xffff) {
        at[0] = 0xda;
        PutBigEndian16(at + 1, static_cast<std::uint16_t>(size));
        at += 3;
    } else {
        at[0] = 0xdb;
        PutBigEndian32(at + 1, static_cast<std::uint32_t>(size));
        at += 5;
    }
    if (size != 0) {
        std::memcpy(at, text.data(), size);
    }
    cursor = at + size;
}

} // namespace Quillmere::Models
