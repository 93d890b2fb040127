// The same records written and read with msgpack-cxx, as the peer our own codec is measured and checked against.
// Writing uses explicit packer calls; reading unpacks into msgpack-cxx's object tree and converts from it (with
// a fresh zone each time, or a kept zone and referenced strings). MsgpackCxxVisitor.h reads without the tree.
#pragma once

#include "messages/FieldList.h"
#include "messages/InlineVector.h"
#include "messages/Message.h"

#include <msgpack.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quillmere::Models::MsgpackCxx {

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

template <class Stream, class T>
void Pack(msgpack::packer<Stream>& packer, const T& value);

template <class Stream, class Record, class... Fields>
void PackFields(msgpack::packer<Stream>& packer, const Record& record, FieldList<Fields...>)
{
    packer.pack_map(sizeof...(Fields));
    (..., (packer.pack_str(static_cast<std::uint32_t>(Fields::Key.size())),
           packer.pack_str_body(Fields::Key.data(), static_cast<std::uint32_t>(Fields::Key.size())),
           Pack(packer, Fields::Get(record))));
}

template <class Stream, class T>
void Pack(msgpack::packer<Stream>& packer, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (value) {
            packer.pack_true();
        } else {
            packer.pack_false();
        }
    } else if constexpr (std::is_enum_v<T>) {
        packer.pack_int32(static_cast<std::int32_t>(value));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        packer.pack_int32(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        packer.pack_str(static_cast<std::uint32_t>(value.size()));
        packer.pack_str_body(value.data(), static_cast<std::uint32_t>(value.size()));
    } else if constexpr (IsOptional<T>::value) {
        if (value) {
            Pack(packer, *value);
        } else {
            packer.pack_nil();
        }
    } else if constexpr (IsVector<T>::value) {
        packer.pack_array(static_cast<std::uint32_t>(value.size()));
        for (const auto& element : value) {
            Pack(packer, element);
        }
    } else {
        PackFields(packer, value, decltype(T::Fields()){});
    }
}

// A union value: [key as a five-byte int32, record].
template <class Stream, class T>
void PackUnion(msgpack::packer<Stream>& packer, std::int32_t key, const T& record)
{
    packer.pack_array(2);
    packer.pack_fix_int32(key);
    Pack(packer, record);
}

// ---- reading: object tree to record ----

template <class T>
void Convert(const msgpack::object& object, T& value);

template <class Record, class... Fields>
void ConvertFields(const msgpack::object& object, Record& record, FieldList<Fields...>)
{
    if (object.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    const msgpack::object_kv* entry = object.via.map.ptr;
    const msgpack::object_kv* end = entry + object.via.map.size;
    for (; entry != end; ++entry) {
        if (entry->key.type != msgpack::type::STR) {
            throw msgpack::type_error();
        }
        const std::string_view key(entry->key.via.str.ptr, entry->key.via.str.size);
        (void)(... || (key == Fields::Key ? (Convert(entry->val, Fields::Get(record)), true) : false));
    }
}

template <class T>
void Convert(const msgpack::object& object, T& value)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t>) {
        object.convert(value);
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(object.as<std::int32_t>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (object.type == msgpack::type::NIL) {
            value.clear();
        } else {
            object.convert(value);
        }
    } else if constexpr (IsOptional<T>::value) {
        if (object.type == msgpack::type::NIL) {
            value.reset();
        } else {
            Convert(object, value.emplace());
        }
    } else if constexpr (IsVector<T>::value) {
        if (object.type != msgpack::type::ARRAY) {
            throw msgpack::type_error();
        }
        value.clear();
        value.resize(object.via.array.size);
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
            Convert(object.via.array.ptr[i], value[i]);
        }
    } else {
        if (object.type != msgpack::type::NIL) {
            ConvertFields(object, value, decltype(T::Fields()){});
        }
    }
}

// Unpacks a union value known to carry a T and converts its record.
template <class T>
void UnpackUnion(const std::uint8_t* bytes, std::size_t size, T& record)
{
    const msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(bytes), size);
    const msgpack::object& object = handle.get();
    if (object.type != msgpack::type::ARRAY || object.via.array.size != 2) {
        throw msgpack::type_error();
    }
    Convert(object.via.array.ptr[1], record);
}

// The same with the strongest settings of the object-tree path: the caller keeps one zone and it is cleared,
// not freed, between calls, and strings reference the input instead of being copied into the zone (so each
// is copied once, into the record).
template <class T>
void UnpackUnionReusingZone(msgpack::zone& zone, const std::uint8_t* bytes, std::size_t size, T& record)
{
    zone.clear();
    std::size_t offset = 0;
    bool referenced = false;
    const msgpack::object object =
        msgpack::unpack(zone, reinterpret_cast<const char*>(bytes), size, offset, referenced,
                        [](msgpack::type::object_type, std::size_t, void*) { return true; });
    if (object.type != msgpack::type::ARRAY || object.via.array.size != 2) {
        throw msgpack::type_error();
    }
    Convert(object.via.array.ptr[1], record);
}

} // namespace Quillmere::Models::MsgpackCxx
