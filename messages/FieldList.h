// Compile-time field tables: each record lists its wire keys, in writing order, with the member each one fills.
#pragma once

#include "messages/FixedString.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Quillmere::Models {

namespace Detail {

template <class Member>
struct MemberPointerTraits;

template <class Owner, class Value>
struct MemberPointerTraits<Value Owner::*> {
    using OwnerType = Owner;
    using ValueType = Value;
};

// The key as it goes on the wire: the shortest MessagePack string header followed by the name's bytes.
template <FixedString Name>
constexpr auto EncodeKey()
{
    constexpr std::size_t length = Name.Length();
    static_assert(length <= 255, "wire keys longer than 255 bytes are not supported");
    constexpr std::size_t headerSize = length <= 31 ? 1 : 2;
    std::array<std::uint8_t, headerSize + length> bytes{};
    if constexpr (headerSize == 1) {
        bytes[0] = static_cast<std::uint8_t>(0xa0 | length);
    } else {
        bytes[0] = 0xd9;
        bytes[1] = static_cast<std::uint8_t>(length);
    }
    for (std::size_t i = 0; i < length; ++i) {
        bytes[headerSize + i] = static_cast<std::uint8_t>(Name.Text[i]);
    }
    return bytes;
}

} // namespace Detail

// One wire key and the member that carries its value.
template <FixedString Name, auto Member>
struct Field {
    using Traits = Detail::MemberPointerTraits<decltype(Member)>;
    using ValueType = typename Traits::ValueType;

    static constexpr std::string_view Key = Name.View();
    static constexpr auto EncodedKey = Detail::EncodeKey<Name>();
    static constexpr auto Pointer = Member;

    template <class Record>
    static constexpr ValueType& Get(Record& record) { return record.*Member; }
    template <class Record>
    static constexpr const ValueType& Get(const Record& record) { return record.*Member; }
};

// The ordered fields of one record type; returned (as an empty value) by the record's static Fields().
template <class... Fields>
struct FieldList {
    static constexpr std::size_t Count = sizeof...(Fields);
};

// True for the types that carry a field table, that is records (top-level or nested).
template <class T>
concept WireRecord = requires { T::Fields(); };

} // namespace Quillmere::Models
