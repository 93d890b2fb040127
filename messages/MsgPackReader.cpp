/*
 * Decodes MessagePack integers and strings from a bounded byte range, skips values of any type and
 * turns failures into text. The methods share a cursor that moves towards end; each checks that
 * enough bytes remain before reading them and moves the cursor only past a value, or a container
 * header, it has accepted. Failures come back as false, with the reason kept in the reader's error
 * state. ErrorText later joins that reason with the offset and the key given to NoteKey.
 */
#include "messages/MsgPackReader.h"

namespace Quillmere::Models {

// The switch has no default, so a compiler can warn when a new enumerator is left out. A number
// outside the enum falls through to "Unknown".
const char* DecodeErrorName(DecodeError error)
{
    switch (error) {
    case DecodeError::None: return "None";
    case DecodeError::Truncated: return "Truncated";
    case DecodeError::WrongType: return "WrongType";
    case DecodeError::IntegerOutOfRange: return "IntegerOutOfRange";
    case DecodeError::InvalidFormat: return "InvalidFormat";
    case DecodeError::InvalidUnion: return "InvalidUnion";
    case DecodeError::NestingTooDeep: return "NestingTooDeep";
    case DecodeError::TrailingBytes: return "TrailingBytes";
    case DecodeError::TooLarge: return "TooLarge";
    }
    return "Unknown";
}

// Accepts any MessagePack integer width as long as the number fits in 32 signed bits. Both value
// and cursor are written only after the checks that apply, so this code leaves them alone when it
// fails.
bool MsgPackReader::ReadInt32Wide(std::int32_t& value)
{
    if (cursor == end) {
        return Fail(DecodeError::Truncated);
    }
    const std::uint8_t format = *cursor;
    if (format <= 0x7f || format >= 0xe0) {
        // The cast to a signed byte serves both fixint ranges: 0x05 stays 5, while 0xff becomes -1
        // and 0xe0 becomes -32.
        value = static_cast<std::int8_t>(format);
        ++cursor;
        return true;
    }
    // uint8 to uint64 are 0xcc to 0xcf and int8 to int64 0xd0 to 0xd3, each with 1, 2, 4 or 8 payload bytes.
    if (format < 0xcc || format > 0xd3) {
        return Fail(DecodeError::WrongType);
    }
    // The low two bits of the distance from 0xcc give the power of two for both families: 0xcd
    // gives 1 and so 2 bytes, and 0xd2 gives 6 & 3 = 2 and so 4 bytes.
    const std::size_t size = std::size_t{1} << ((format - 0xcc) & 3);
    if (!Need(1 + size)) {
        return false;
    }
    const std::uint8_t* at = cursor + 1;
    std::int64_t wide = 0;
    switch (format) {
    case 0xcc: wide = at[0]; break;
    case 0xcd: wide = BigEndian16(at); break;
    case 0xce: wide = BigEndian32(at); break;
    case 0xcf: {
        const std::uint64_t bits = BigEndian64(at);
        // Large values are replaced by INT32_MAX + 1 so that the range check below rejects them. A
        // direct cast would turn 0xffffffffffffffff into -1, which would pass.
        wide = bits > 0x7fffffffu ? std::int64_t{INT32_MAX} + 1 : static_cast<std::int64_t>(bits);
        break;
    }
    case 0xd0: wide = static_cast<std::int8_t>(at[0]); break;
    // Narrowing to the signed type first makes the widening extend the sign: the bytes ff fe give
    // -2, not 65534.
    case 0xd1: wide = static_cast<std::int16_t>(BigEndian16(at)); break;
    case 0xd2: wide = static_cast<std::int32_t>(BigEndian32(at)); break;
    default: wide = static_cast<std::int64_t>(BigEndian64(at)); break;
    }
    if (wide < INT32_MIN || wide > INT32_MAX) {
        return Fail(DecodeError::IntegerOutOfRange);
    }
    value = static_cast<std::int32_t>(wide);
    cursor = at + size;
    return true;
}

// On success bytes points into the input itself, so it is valid only as long as that buffer.
// Nothing is copied, terminated or checked as UTF-8, and nil and binary values are refused as
// WrongType. The size may already be overwritten when the call fails.
bool MsgPackReader::ReadStringBytesWide(const std::uint8_t*& bytes, std::uint32_t& size)
{
    if (!Need(1)) {
        return false;
    }
    const std::uint8_t format = *cursor;
    std::size_t header = 1;
    if ((format & 0xe0) == 0xa0) {
        size = format & 0x1f;
    } else if (format == 0xd9) {
        if (!Need(2)) {
            return false;
        }
        size = cursor[1];
        header = 2;
    } else if (format == 0xda) {
        if (!Need(3)) {
            return false;
        }
        size = BigEndian16(cursor + 1);
        header = 3;
    } else if (format == 0xdb) {
        if (!Need(5)) {
            return false;
        }
        size = BigEndian32(cursor + 1);
        header = 5;
    } else {
        return Fail(DecodeError::WrongType);
    }
    // Header and text are checked together, in std::size_t. For 0xa5 that is 1 + 5 = 6 bytes, and
    // the cursor then moves by the same 6.
    if (!Need(header + static_cast<std::size_t>(size))) {
        return false;
    }
    bytes = cursor + header;
    cursor += header + size;
    return true;
}

bool MsgPackReader::Skip()
{
    // Values still to be skipped. Containers add their entries here instead of recursing, so a value of any
    // depth is skipped in constant stack space. Each pending value needs at least one byte, which bounds the
    // counter by the input size.
    std::uint64_t pending = 1;
    while (pending > 0) {
        // Rejects an impossible count early: an array claiming 65535 entries with 10 bytes left
        // fails here on the next pass. As pending is at least 1, the check also makes reading
        // *cursor valid.
        if (static_cast<std::uint64_t>(end - cursor) < pending) {
            return Fail(DecodeError::Truncated);
        }
        --pending;
        const std::uint8_t format = *cursor;
        std::size_t header = 1;
        std::uint64_t payload = 0;
        if (format <= 0x7f || format >= 0xe0) {
            // positive or negative fixint
        } else if ((format & 0xf0) == 0x80) {
            // A map entry is a key and a value, so 0x82 adds four pending values.
            pending += 2u * (format & 0x0f);
        } else if ((format & 0xf0) == 0x90) {
            pending += format & 0x0f;
        } else if ((format & 0xe0) == 0xa0) {
            payload = format & 0x1f;
        } else {
            // Done in two steps: this switch sets the header size, and the length bytes are read
            // only after Need(header) has confirmed them.
            switch (format) {
            case 0xc0: case 0xc2: case 0xc3: break;
            case 0xc1: return Fail(DecodeError::InvalidFormat);
            case 0xc4: case 0xd9: header = 2; break;
            case 0xc5: case 0xda: header = 3; break;
            case 0xc6: case 0xdb: header = 5; break;
            case 0xc7: header = 3; break;  // ext 8: length, type
            case 0xc8: header = 4; break;  // ext 16
            case 0xc9: header = 6; break;  // ext 32
            case 0xca: payload = 4; break;
            case 0xcb: payload = 8; break;
            case 0xcc: case 0xd0: payload = 1; break;
            case 0xcd: case 0xd1: payload = 2; break;
            case 0xce: case 0xd2: payload = 4; break;
            case 0xcf: case 0xd3: payload = 8; break;
            case 0xd4: payload = 2; break;  // fixext 1: type and one byte
            case 0xd5: payload = 3; break;
            case 0xd6: payload = 5; break;
            case 0xd7: payload = 9; break;
            case 0xd8: payload = 17; break;
            case 0xdc: case 0xde: header = 3; break;
            case 0xdd: case 0xdf: header = 5; break;
            default: return Fail(DecodeError::InvalidFormat);
            }
            if (!Need(header)) {
                return false;
            }
            switch (format) {
            case 0xc4: case 0xc7: case 0xd9: payload = cursor[1]; break;
            case 0xc5: case 0xc8: case 0xda: payload = BigEndian16(cursor + 1); break;
            case 0xc6: case 0xc9: case 0xdb: payload = BigEndian32(cursor + 1); break;
            case 0xdc: pending += BigEndian16(cursor + 1); break;
            case 0xdd: pending += BigEndian32(cursor + 1); break;
            case 0xde: pending += 2u * BigEndian16(cursor + 1); break;
            // Widened before doubling, because 2 * 0x80000000 would wrap to 0 in 32 bits and the
            // map's entries would be taken for the next values.
            case 0xdf: pending += 2u * static_cast<std::uint64_t>(BigEndian32(cursor + 1)); break;
            default: break;
            }
        }
        if (!Need(header + payload)) {
            return false;
        }
        // Moves past one value or one container header at a time, so after a failure the cursor is
        // at the element that failed, not at the start of the skipped value.
        cursor += header + payload;
    }
    return true;
}

// The first non-empty key stays and later calls change nothing, so callers that report from the
// inside outwards keep the innermost key.
void MsgPackReader::NoteKey(std::string_view key)
{
    if (errorKey.empty()) {
        errorKey = key;
    }
}

std::string MsgPackReader::ErrorText() const
{
    std::string text;
    switch (error) {
    case DecodeError::None: return {};
    case DecodeError::Truncated: text = "MessagePack data ends inside a value"; break;
    case DecodeError::WrongType: text = "Unexpected MessagePack type"; break;
    case DecodeError::IntegerOutOfRange: text = "Integer does not fit in 32 signed bits"; break;
    case DecodeError::InvalidFormat: text = "Invalid MessagePack format byte"; break;
    case DecodeError::InvalidUnion: text = InvalidUnionText; break;
    case DecodeError::NestingTooDeep: text = "MessagePack data nests too deeply"; break;
    case DecodeError::TrailingBytes: text = "Bytes left over after the MessagePack value"; break;
    case DecodeError::TooLarge: text = "MessagePack data would build more than its size allows"; break;
    }
    // Union errors return their fixed text alone, without offset or key. Other failures read like:
    // Unexpected MessagePack type at offset 12 (key "Coin").
    if (error == DecodeError::InvalidUnion) {
        return text;
    }
    text += " at offset " + std::to_string(errorOffset);
    if (!errorKey.empty()) {
        text += " (key \"";
        text += errorKey;
        text += "\")";
    }
    return text;
}

} // namespace Quillmere::Models
