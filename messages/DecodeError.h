// Why a MessagePack value could not be decoded.
#pragma once

#include <cstddef>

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
    TooLarge,           // decoding would build more than the input's size allows (see DecodeBudget)
};

const char* DecodeErrorName(DecodeError error);

// What one decode may build, in bytes of records, lists and texts: a multiple of the input's size with a
// floor, never more than the ceiling. One byte of input can stand for a whole record (a nil or an empty map
// in a list of records), so without a bound a legal 10 MiB frame could build gigabytes.
inline constexpr std::size_t DecodeBudgetPerInputByte = 16;
inline constexpr std::size_t DecodeBudgetFloor = 64 * 1024;
inline constexpr std::size_t DecodeBudgetCeiling = 256 * 1024 * 1024;
inline constexpr std::size_t DecodeBudget(std::size_t inputSize)
{
    const std::size_t budget = DecodeBudgetFloor + (inputSize < DecodeBudgetCeiling / DecodeBudgetPerInputByte
                                                        ? inputSize * DecodeBudgetPerInputByte
                                                        : DecodeBudgetCeiling);
    return budget < DecodeBudgetCeiling ? budget : DecodeBudgetCeiling;
}

// Record decoding limits nesting to this many containers; the deepest record of the catalogue needs 9.
inline constexpr int DefaultMaxDepth = 32;

// The text of a union array whose length is not 2; the peer logs it as received.
inline constexpr const char* InvalidUnionText =
    "Invalid Union data was detected. Type:global::Quillmere.Models.Message";

} // namespace Quillmere::Models
