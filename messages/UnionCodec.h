// Writes and reads one value of the union `Message`: nil, or [key, record] with the key as a five-byte int32.
#pragma once

#include "messages/DecodeError.h"
#include "messages/Message.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

namespace Quillmere::Models {

struct DecodeResult {
    std::unique_ptr<Message> Value;  // empty for nil or an unknown union key
    DecodeError Error = DecodeError::None;
    std::string ErrorText;           // e.g. InvalidUnionText, or "MessagePack data ends inside a value at offset 12"
    std::size_t UnreadBytes = 0;     // DecodeLeadingUnion: bytes after the value, left unread
    explicit operator bool() const { return Error == DecodeError::None; }
};

// Appends one union value to out. A null message, or one whose exact type has no union key, is written as nil.
void EncodeUnion(const Message* message, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> EncodeUnion(const Message* message);

// Decodes bytes that hold exactly one union value; bytes left after it are a TrailingBytes error.
DecodeResult DecodeUnion(std::span<const std::uint8_t> bytes);
DecodeResult DecodeUnion(std::span<const std::uint8_t> bytes, int maxDepth);
// Decodes the one union value the bytes start with and reports how many bytes follow it, for peers that
// tolerate padding after the value.
DecodeResult DecodeLeadingUnion(std::span<const std::uint8_t> bytes);

// The union key of the message's exact runtime type (not of a base class), if it has one.
std::optional<std::int32_t> UnionKeyOf(const Message& message);

// Decodes a union value and checks that it holds exactly a T. A nil value or an unknown key gives an empty
// Value with no error; a message of another type gives DecodeError::WrongType.
template <class T>
struct TypedDecodeResult {
    std::unique_ptr<T> Value;
    DecodeError Error = DecodeError::None;
    std::string ErrorText;
    explicit operator bool() const { return Error == DecodeError::None; }
};

template <class T>
TypedDecodeResult<T> DecodeUnionAs(std::span<const std::uint8_t> bytes)
{
    DecodeResult result = DecodeUnion(bytes);
    TypedDecodeResult<T> typed;
    typed.Error = result.Error;
    typed.ErrorText = std::move(result.ErrorText);
    if (!result.Value) {
        return typed;
    }
    const Message& message = *result.Value;
    if (typeid(message) != typeid(T)) {
        typed.Error = DecodeError::WrongType;
        typed.ErrorText = std::string("Expected ") + std::string(T::RecordName) + ", received " +
                          result.Value->TypeName();
        return typed;
    }
    typed.Value.reset(static_cast<T*>(result.Value.release()));
    return typed;
}

} // namespace Quillmere::Models
