// Writes and reads records through their field tables; one template serves every record type.
#pragma once

#include "messages/FieldList.h"
#include "messages/InlineVector.h"
#include "messages/MsgPackReader.h"
#include "messages/MsgPackWriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillmere::Models {

namespace Detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T, std::size_t N>
struct IsVector<InlineVector<T, N>> : std::true_type {};

template <class T>
using FieldsOf = decltype(T::Fields());

// Members written as one MessagePack scalar of bounded size: booleans, 32-bit integers and enums.
template <class T>
concept WireScalar = std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> || std::is_enum_v<T>;

// The most bytes a value of type T takes when it needs no separate room check (integers, enums, booleans).
template <class T>
constexpr std::size_t FixedRoom()
{
    if constexpr (std::is_same_v<T, bool>) {
        return 1;
    } else if constexpr (WireScalar<T>) {
        return 5;
    } else {
        return 0;
    }
}

template <class List>
struct RecordRoom;
template <class... Fields>
struct RecordRoom<FieldList<Fields...>> {
    // The map header, every encoded key and every fixed-size value.
    static constexpr std::size_t Value =
        1 + (0 + ... + (Fields::EncodedKey.size() + FixedRoom<typename Fields::ValueType>()));
};

// ---- writing ----

template <class T>
void WriteValue(MsgPackWriter& writer, const T& value);

template <class T>
void PutFixedValue(MsgPackWriter& writer, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        writer.PutBool(value);
    } else if constexpr (std::is_enum_v<T>) {
        writer.PutInt32(static_cast<std::int32_t>(value));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        writer.PutInt32(value);
    } else {
        WriteValue(writer, value);
    }
}

template <class Record, class... Fields>
void WriteFields(MsgPackWriter& writer, const Record& record, FieldList<Fields...>)
{
    static_assert(sizeof...(Fields) <= 15, "a record with more than 15 keys needs a map16 header");
    writer.Ensure(RecordRoom<FieldList<Fields...>>::Value);
    writer.PutMapHeader(sizeof...(Fields));
    // Keys and fixed-size values share the room taken above; texts, lists and nested records check their own.
    (..., (writer.PutRaw(Fields::EncodedKey), PutFixedValue(writer, Fields::Get(record)),
           FixedRoom<typename Fields::ValueType>() == 0 ? writer.Ensure(RecordRoom<FieldList<Fields...>>::Value)
                                                        : void()));
}

template <class T>
void WriteValue(MsgPackWriter& writer, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        writer.WriteBool(value);
    } else if constexpr (std::is_enum_v<T>) {
        writer.WriteInt32(static_cast<std::int32_t>(value));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        writer.WriteInt32(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.WriteString(value);
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            WriteValue(writer, *value);
        } else {
            writer.WriteNil();
        }
    } else if constexpr (IsVector<T>::value) {
        writer.WriteArrayHeader(static_cast<std::uint32_t>(value.size()));
        for (const auto& element : value) {
            WriteValue(writer, element);
        }
    } else {
        static_assert(WireRecord<T>, "no wire form for this member type");
        WriteFields(writer, value, FieldsOf<T>{});
    }
}

// ---- reading ----

template <class T>
bool ReadValue(MsgPackReader& reader, T& value);

template <class T>
[[gnu::always_inline]] inline bool ReadScalar(MsgPackReader& reader, T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return reader.ReadBool(value);
    } else if constexpr (std::is_enum_v<T>) {
        std::int32_t number = 0;
        if (!reader.ReadInt32(number)) {
            return false;
        }
        value = static_cast<T>(number);
        return true;
    } else {
        return reader.ReadInt32(value);
    }
}

inline std::uint64_t LoadLittleEndian64(const std::uint8_t* bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, 8);
    if constexpr (std::endian::native == std::endian::big) {
        value = __builtin_bswap64(value);
    }
    return value;
}

// The name's bytes from offset as a little-endian word; short tails are zero-padded.
template <class F>
constexpr std::uint64_t KeyWord(std::size_t offset)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8 && offset + i < F::Key.size(); ++i) {
        word |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(F::Key[offset + i])) << (8 * i);
    }
    return word;
}

template <std::size_t Size>
inline std::uint64_t LoadShort(const std::uint8_t* bytes)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < Size; ++i) {
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

// Compares key bytes already known to have the field's length. Names up to 32 bytes are compared as 64-bit
// words (the last one overlapping its predecessor when the length is not a multiple of 8); longer ones as a
// byte run against the encoded key.
template <class F, std::size_t... Words>
[[gnu::always_inline]] inline bool KeyWordsMatch(const std::uint8_t* bytes, std::index_sequence<Words...>)
{
    constexpr std::size_t size = F::Key.size();
    return (... && (LoadLittleEndian64(bytes + std::min(Words * 8, size - 8)) ==
                    KeyWord<F>(std::min(Words * 8, size - 8))));
}

template <class F>
[[gnu::always_inline]] inline bool KeyMatches(const std::uint8_t* bytes)
{
    constexpr std::size_t size = F::Key.size();
    if constexpr (size == 0) {
        return true;
    } else if constexpr (size < 8) {
        return LoadShort<size>(bytes) == KeyWord<F>(0);
    } else if constexpr (size <= 32) {
        return KeyWordsMatch<F>(bytes, std::make_index_sequence<(size + 7) / 8>{});
    } else {
        constexpr std::size_t header = F::EncodedKey.size() - size;
        return std::memcmp(bytes, F::EncodedKey.data() + header, size) == 0;
    }
}

// The field's encoded key (header and name) from offset as a little-endian word; short tails are zero-padded.
template <class F>
constexpr std::uint64_t EncodedKeyWord(std::size_t offset)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8 && offset + i < F::EncodedKey.size(); ++i) {
        word |= static_cast<std::uint64_t>(F::EncodedKey[offset + i]) << (8 * i);
    }
    return word;
}

// True when the unread bytes start with exactly the field's encoded key. Keys shorter than a word are compared
// under a mask and only when a whole word is readable; near the end of the input the caller takes the general
// path instead, so this never reads past the input.
template <class F, std::size_t... Words>
[[gnu::always_inline]] inline bool EncodedKeyAt(const std::uint8_t* bytes, std::size_t available,
                                                std::index_sequence<Words...>)
{
    constexpr std::size_t size = F::EncodedKey.size();
    if constexpr (size < 8) {
        constexpr std::uint64_t mask = (std::uint64_t{1} << (8 * size)) - 1;
        return available >= 8 && (LoadLittleEndian64(bytes) & mask) == EncodedKeyWord<F>(0);
    } else {
        return available >= size && (... && (LoadLittleEndian64(bytes + std::min(Words * 8, size - 8)) ==
                                              EncodedKeyWord<F>(std::min(Words * 8, size - 8))));
    }
}

template <class F, class Record>
[[gnu::always_inline]] inline bool ReadMember(MsgPackReader& reader, Record& record)
{
    bool ok;
    if constexpr (WireScalar<typename F::ValueType>) {
        ok = ReadScalar(reader, F::Get(record));
    } else {
        ok = ReadValue(reader, F::Get(record));
    }
    if (!ok) {
        reader.NoteKey(F::Key);
    }
    return ok;
}

template <class F, class Record>
[[gnu::always_inline]] inline bool TryField(MsgPackReader& reader, Record& record, const std::uint8_t* key, std::uint32_t size, bool& ok)
{
    if (size != F::Key.size() || !KeyMatches<F>(key)) {
        return false;
    }
    ok = ReadMember<F>(reader, record);
    return true;
}

// Reads the next entry if its key is exactly F's encoded key; false ends the in-order run (no entries left, a
// key out of order or in another string form, or a failed value, which ok then tells apart).
template <class F, class Record>
[[gnu::always_inline]] inline bool ReadInOrder(MsgPackReader& reader, Record& record, std::uint32_t count,
                                               std::uint32_t& entry, bool& ok)
{
    constexpr std::size_t words = (F::EncodedKey.size() + 7) / 8;
    if (entry == count || !EncodedKeyAt<F>(reader.Peek(), reader.Remaining(), std::make_index_sequence<words>{})) {
        return false;
    }
    reader.Consume(F::EncodedKey.size());
    ++entry;
    ok = ReadMember<F>(reader, record);
    return ok;
}

template <class Record, class... Fields>
bool ReadFields(MsgPackReader& reader, Record& record, FieldList<Fields...>)
{
    std::uint32_t count = 0;
    if (!reader.ReadMapHeader(count)) {
        return false;
    }
    // Writers put the keys in table order, so each entry is first matched, as one run of bytes, against the
    // field the table has next. The first entry that is not gets the general lookup, and so does every later one.
    std::uint32_t entry = 0;
    bool ok = true;
    static_cast<void>((... && ReadInOrder<Fields>(reader, record, count, entry, ok)));
    if (!ok) {
        return false;
    }
    for (; entry < count; ++entry) {
        const std::uint8_t* key = nullptr;
        std::uint32_t size = 0;
        if (!reader.ReadStringBytes(key, size)) {
            return false;
        }
        const bool matched = (... || TryField<Fields>(reader, record, key, size, ok));
        if (!matched) {
            ok = reader.Skip();
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Reads a record that is known not to be nil.
template <class T>
bool ReadRecordBody(MsgPackReader& reader, T& record)
{
    using Fields = FieldsOf<T>;
    if constexpr (Fields::Count == 0) {
        // A record without keys takes whatever value it is given and stays fresh.
        return reader.Skip();
    } else {
        if (!reader.EnterLevel()) {
            return false;
        }
        const bool ok = ReadFields(reader, record, Fields{});
        reader.LeaveLevel();
        return ok;
    }
}

template <class T>
bool ReadValue(MsgPackReader& reader, T& value)
{
    if constexpr (WireScalar<T>) {
        return ReadScalar(reader, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A nil element of a list of texts reads as an empty text.
        if (reader.TryReadNil()) {
            value.clear();
            return true;
        }
        const std::uint8_t* bytes = nullptr;
        std::uint32_t size = 0;
        if (!reader.ReadStringBytes(bytes, size) || !reader.Charge(size)) {
            return false;
        }
        value.assign(reinterpret_cast<const char*>(bytes), size);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        if (reader.TryReadNil()) {
            value.reset();
            return true;
        }
        if constexpr (std::is_same_v<typename T::value_type, std::string>) {
            // Built straight from the bytes; assigning to a freshly emplaced empty text takes the general
            // replace routine of std::string instead.
            const std::uint8_t* bytes = nullptr;
            std::uint32_t size = 0;
            if (!reader.ReadStringBytes(bytes, size) || !reader.Charge(size)) {
                return false;
            }
            value.emplace(reinterpret_cast<const char*>(bytes), size);
            return true;
        } else {
            return ReadValue(reader, value.emplace());
        }
    } else if constexpr (IsVector<T>::value) {
        std::uint32_t count = 0;
        if (!reader.ReadArrayHeader(count) || !reader.EnterLevel()) {
            return false;
        }
        using Element = typename T::value_type;
        value.clear();
        bool ok = true;
        if constexpr (std::is_same_v<Element, std::int32_t> || std::is_enum_v<Element>) {
            ok = reader.Charge(static_cast<std::size_t>(count) * sizeof(Element));
            if (ok) {
                value.resize(count);
                for (std::uint32_t i = reader.ReadFixIntRun(value.data(), count); i < count && ok; ++i) {
                    ok = ReadScalar(reader, value[i]);
                }
            }
        } else if constexpr (std::is_same_v<Element, bool>) {
            ok = reader.Charge(count);
            if (ok) {
                value.resize(count);
            }
            for (std::uint32_t i = 0; i < count && ok; ++i) {
                bool flag = false;
                ok = reader.ReadBool(flag);
                value[i] = flag;
            }
        } else {
            // One byte can stand for a whole record, so room grows with the elements actually read rather than
            // with the count the header claims.
            value.reserve(std::min<std::uint32_t>(count, 64));
            for (std::uint32_t i = 0; i < count && ok; ++i) {
                ok = reader.Charge(sizeof(Element)) && ReadValue(reader, value.emplace_back());
            }
        }
        reader.LeaveLevel();
        return ok;
    } else {
        static_assert(WireRecord<T>, "no wire form for this member type");
        // A nil element of a list of records reads as a record with default values.
        if (reader.TryReadNil()) {
            value = T{};
            return true;
        }
        return ReadRecordBody(reader, value);
    }
}

} // namespace Detail

// Appends one record (not a union value) with its record encoder.
template <WireRecord T>
void EncodeRecord(const T& record, std::vector<std::uint8_t>& out)
{
    MsgPackWriter writer(out);
    Detail::WriteValue(writer, record);
}

// Decodes one record (not a union value) from bytes that hold exactly it. Nil gives an absent record.
template <WireRecord T>
struct RecordDecodeResult {
    std::optional<T> Value;
    DecodeError Error = DecodeError::None;
    std::string ErrorText;
    explicit operator bool() const { return Error == DecodeError::None; }
};

template <WireRecord T>
RecordDecodeResult<T> DecodeRecord(std::span<const std::uint8_t> bytes, int maxDepth = DefaultMaxDepth)
{
    MsgPackReader reader(bytes, maxDepth);
    RecordDecodeResult<T> result;
    bool ok = true;
    if (!reader.TryReadNil()) {
        if (reader.AtEnd()) {
            reader.Fail(DecodeError::Truncated);
            ok = false;
        } else {
            ok = Detail::ReadRecordBody(reader, result.Value.emplace());
        }
    }
    if (ok && !reader.AtEnd()) {
        reader.Fail(DecodeError::TrailingBytes);
        ok = false;
    }
    if (!ok) {
        result.Value.reset();
        result.Error = reader.Error();
        result.ErrorText = reader.ErrorText();
    }
    return result;
}

} // namespace Quillmere::Models
