// Why a MessagePack value could not be decoded.
#pragma once

namespace Quillmere::Models {

enum class DecodeError {
    None,
    Truncated,          // the input ends inside a value
    WrongType,          // a value of another MessagePack type than the field needs
    IntegerOutOfRange,  // an integer that does not fit in 32 signed bits
    InvalidFormat,      // the never-used format byte 0xc1
    InvalidUnion,       // a union array whose length is not 2
    NestingTooDeep,     // more nested containers than the decoder allows
    TrailingBytes,      // bytes left over after the one value the input must hold
};

const char* DecodeErrorName(DecodeError error);

// Record decoding limits nesting to this many containers; the deepest record of the catalogue needs 9.
inline constexpr int DefaultMaxDepth = 32;

// The text of a union array whose length is not 2; the peer logs it as received.
inline constexpr const char* InvalidUnionText =
    "Invalid Union data was detected. Type:global::Quillmere.Models.Message";

} // namespace Quillmere::Models
