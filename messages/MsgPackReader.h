// A MessagePack pull reader over a byte range: every integer and string form, and skipping without recursion.
#pragma once

#include "messages/DecodeError.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Quillmere::Models {

class MsgPackReader {
public:
    explicit MsgPackReader(std::span<const std::uint8_t> bytes, int maxDepth = DefaultMaxDepth)
        : begin(bytes.data()), cursor(bytes.data()), end(bytes.data() + bytes.size()), depthLeft(maxDepth),
          budgetLeft(DecodeBudget(bytes.size()))
    {
    }

    // Every Read returns false once an error is recorded; the first error stands.
    bool TryReadNil();  // consumes a nil and returns true, otherwise consumes nothing
    bool ReadInt32(std::int32_t& value);
    bool ReadBool(bool& value);
    bool ReadStringBytes(const std::uint8_t*& bytes, std::uint32_t& size);  // any str header, no nil
    bool ReadArrayHeader(std::uint32_t& count);
    bool ReadArrayHeaderUnbounded(std::uint32_t& count);  // without checking that the input can hold count values
    bool ReadMapHeader(std::uint32_t& count);
    bool Skip();  // one whole value of any type and depth

    // Reads up to count consecutive one-byte integers (fixints) into values, which holds count elements, and
    // returns how many it read; the caller reads the rest one by one. Lists of small numbers (dice, tiles) are
    // read this way in one pass, sixteen at a time where the machine allows.
    template <class Number>
    std::uint32_t ReadFixIntRun(Number* values, std::uint32_t count)
    {
        const std::size_t available = static_cast<std::size_t>(end - cursor);
        const std::uint32_t limit = count < available ? count : static_cast<std::uint32_t>(available);
        std::uint32_t read = 0;
#if defined(__SSE2__)
        if constexpr (sizeof(Number) == 4) {
            // A block is read only while sixteen bytes remain in the input and sixteen elements in values; all
            // sixteen are stored, and the run ends at the block's first byte that is not a fixint.
            while (read + 16 <= limit) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cursor + read));
                const unsigned fixints =
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(-33))));
                const __m128i negative = _mm_cmpgt_epi8(_mm_setzero_si128(), bytes);
                const __m128i low = _mm_unpacklo_epi8(bytes, negative);
                const __m128i high = _mm_unpackhi_epi8(bytes, negative);
                const __m128i lowSign = _mm_srai_epi16(low, 15);
                const __m128i highSign = _mm_srai_epi16(high, 15);
                auto* out = reinterpret_cast<__m128i*>(values + read);
                _mm_storeu_si128(out, _mm_unpacklo_epi16(low, lowSign));
                _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, lowSign));
                _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high, highSign));
                _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high, highSign));
                if (fixints != 0xffffu) {
                    read += static_cast<std::uint32_t>(std::countr_one(fixints));
                    cursor += read;
                    return read;
                }
                read += 16;
            }
        }
#endif
        while (read < limit && static_cast<std::int8_t>(cursor[read]) >= -32) {
            values[read] = static_cast<Number>(static_cast<std::int8_t>(cursor[read]));
            ++read;
        }
        cursor += read;
        return read;
    }

    // Takes `bytes` from what this decode may still build (DecodeBudget); fails with TooLarge beyond it.
    bool Charge(std::size_t bytes)
    {
        if (bytes > budgetLeft) {
            return Fail(DecodeError::TooLarge);
        }
        budgetLeft -= bytes;
        return true;
    }

    // Nesting levels of containers being decoded; Skip needs none.
    bool EnterLevel();
    void LeaveLevel() { ++depthLeft; }

    // The unread bytes, for callers that recognise a whole run of them at once (a known key, the union
    // header) before falling back to the reads above. Consume takes at most Remaining() bytes.
    const std::uint8_t* Peek() const { return cursor; }
    std::size_t Remaining() const { return static_cast<std::size_t>(end - cursor); }
    void Consume(std::size_t size) { cursor += size; }

    bool AtEnd() const { return cursor == end; }
    std::size_t Offset() const { return static_cast<std::size_t>(cursor - begin); }

    bool Fail(DecodeError error);
    void NoteKey(std::string_view key);  // the key whose value failed; the innermost one is kept
    DecodeError Error() const { return error; }
    std::size_t ErrorOffset() const { return errorOffset; }
    std::string ErrorText() const;

private:
    bool Need(std::size_t size)
    {
        if (static_cast<std::size_t>(end - cursor) < size) {
            return Fail(DecodeError::Truncated);
        }
        return true;
    }
    static std::uint16_t BigEndian16(const std::uint8_t* at)
    {
        return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
    }
    static std::uint32_t BigEndian32(const std::uint8_t* at)
    {
        return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
               (static_cast<std::uint32_t>(at[2]) << 8) | static_cast<std::uint32_t>(at[3]);
    }
    static std::uint64_t BigEndian64(const std::uint8_t* at)
    {
        return (static_cast<std::uint64_t>(BigEndian32(at)) << 32) | BigEndian32(at + 4);
    }
    bool ReadContainerHeader(std::uint32_t& count, std::uint8_t fixBase, std::uint8_t format16,
                             std::uint32_t bytesPerEntry);
    // The forms other than the one-byte ones, kept out of line so that the common case inlines small.
    bool ReadInt32Wide(std::int32_t& value);
    bool ReadStringBytesWide(const std::uint8_t*& bytes, std::uint32_t& size);

    const std::uint8_t* begin;
    const std::uint8_t* cursor;
    const std::uint8_t* end;
    int depthLeft;
    std::size_t budgetLeft;
    DecodeError error = DecodeError::None;
    std::size_t errorOffset = 0;
    std::string_view errorKey;
};

inline bool MsgPackReader::Fail(DecodeError failure)
{
    if (error == DecodeError::None) {
        error = failure;
        errorOffset = Offset();
    }
    // Nothing is read after a failure: every later read sees an exhausted input.
    cursor = end;
    return false;
}

inline bool MsgPackReader::EnterLevel()
{
    if (--depthLeft < 0) {
        ++depthLeft;
        return Fail(DecodeError::NestingTooDeep);
    }
    return true;
}

inline bool MsgPackReader::TryReadNil()
{
    if (cursor != end && *cursor == 0xc0) {
        ++cursor;
        return true;
    }
    return false;
}

[[gnu::always_inline]] inline bool MsgPackReader::ReadInt32(std::int32_t& value)
{
    // Positive and negative fixints are exactly the bytes that read as at least -32 when taken as signed.
    if (cursor != end && static_cast<std::int8_t>(*cursor) >= -32) {
        value = static_cast<std::int8_t>(*cursor);
        ++cursor;
        return true;
    }
    // Counts and identifiers above 127 mostly take the uint8 or uint16 form, which always fit.
    if (static_cast<std::size_t>(end - cursor) >= 3 && (*cursor | 1) == 0xcd) {
        const bool wide = *cursor == 0xcd;
        value = wide ? BigEndian16(cursor + 1) : cursor[1];
        cursor += wide ? 3 : 2;
        return true;
    }
    return ReadInt32Wide(value);
}

inline bool MsgPackReader::ReadBool(bool& value)
{
    if (!Need(1)) {
        return false;
    }
    if (*cursor == 0xc2 || *cursor == 0xc3) {
        value = *cursor == 0xc3;
        ++cursor;
        return true;
    }
    return Fail(DecodeError::WrongType);
}

[[gnu::always_inline]] inline bool MsgPackReader::ReadStringBytes(const std::uint8_t*& bytes, std::uint32_t& size)
{
    if (cursor != end && (*cursor & 0xe0) == 0xa0) {
        const std::uint32_t length = *cursor & 0x1fu;
        if (static_cast<std::size_t>(end - cursor) > length) {
            bytes = cursor + 1;
            size = length;
            cursor += 1 + length;
            return true;
        }
    }
    return ReadStringBytesWide(bytes, size);
}

inline bool MsgPackReader::ReadContainerHeader(std::uint32_t& count, std::uint8_t fixBase, std::uint8_t format16,
                                               std::uint32_t bytesPerEntry)
{
    if (!Need(1)) {
        return false;
    }
    const std::uint8_t format = *cursor;
    std::size_t header = 1;
    if ((format & 0xf0) == fixBase) {
        count = format & 0x0f;
    } else if (format == format16) {
        if (!Need(3)) {
            return false;
        }
        count = BigEndian16(cursor + 1);
        header = 3;
    } else if (format == format16 + 1) {
        if (!Need(5)) {
            return false;
        }
        count = BigEndian32(cursor + 1);
        header = 5;
    } else {
        return Fail(DecodeError::WrongType);
    }
    cursor += header;
    // Every entry takes at least one byte per value, so a count the input cannot hold is refused before anyone
    // sizes a container by it.
    if (static_cast<std::uint64_t>(count) * bytesPerEntry > static_cast<std::uint64_t>(end - cursor)) {
        return Fail(DecodeError::Truncated);
    }
    return true;
}

inline bool MsgPackReader::ReadArrayHeader(std::uint32_t& count) { return ReadContainerHeader(count, 0x90, 0xdc, 1); }
inline bool MsgPackReader::ReadArrayHeaderUnbounded(std::uint32_t& count)
{
    return ReadContainerHeader(count, 0x90, 0xdc, 0);
}
[[gnu::always_inline]] inline bool MsgPackReader::ReadMapHeader(std::uint32_t& count)
{
    if (cursor != end && (*cursor & 0xf0) == 0x80) {
        count = *cursor & 0x0fu;
        ++cursor;
        if (2u * count <= static_cast<std::size_t>(end - cursor)) {
            return true;
        }
        return Fail(DecodeError::Truncated);
    }
    return ReadContainerHeader(count, 0x80, 0xde, 2);
}

} // namespace Quillmere::Models
