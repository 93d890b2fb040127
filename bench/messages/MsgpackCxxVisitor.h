// msgpack-cxx's visitor interface (msgpack::parse) filling records straight from the bytes, without an object
// tree or a zone: the other strong way to read with msgpack-cxx, as the peer our own decoder is measured against.
// Each value is handed to the member it fills through a table of operations of the member's type; a record
// finds a key's member by trying the field after the last one matched first, then every field.
#pragma once

#include "messages/FieldList.h"
#include "messages/InlineVector.h"
#include "messages/Message.h"

#include <msgpack.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Quillmere::Models::MsgpackCxx {

class RecordVisitor;

// What one type does with each kind of value; false refuses the value (a type mismatch).
struct TypeOps {
    bool (*Nil)(void* object);
    bool (*Boolean)(void* object, bool value);
    bool (*Integer)(void* object, std::int64_t value);
    bool (*String)(void* object, const char* data, std::uint32_t size);
    bool (*Array)(void* object, std::uint32_t size, RecordVisitor& visitor);
    bool (*Map)(void* object, std::uint32_t size, RecordVisitor& visitor);
};

// The member the next value fills; without operations the value is skipped (a key the record does not know).
struct Target {
    void* Object = nullptr;
    const TypeOps* Ops = nullptr;
};

template <class T>
const TypeOps* OpsOf();

// One field of a record: its key and how to reach its member.
struct FieldSlot {
    std::string_view Key;
    Target (*Member)(void* record);
};

template <class Record, class... Fields>
constexpr auto FieldSlots(FieldList<Fields...>)
{
    return std::array<FieldSlot, sizeof...(Fields)>{FieldSlot{
        Fields::Key, [](void* record) {
            return Target{&Fields::Get(*static_cast<Record*>(record)), OpsOf<typename Fields::ValueType>()};
        }}...};
}

template <class Record>
inline constexpr auto SlotsOf = FieldSlots<Record>(decltype(Record::Fields()){});

class RecordVisitor : public msgpack::null_visitor {
public:
    // Reads a union value [key, record] into record; the key must be the record's.
    template <class T>
    bool ReadUnion(const std::uint8_t* bytes, std::size_t size, std::int32_t key, T& record)
    {
        depth = 0;
        skipDepth = 0;
        unionKey = key;
        unionRecord = Target{&record, OpsOf<T>()};
        next = Target{this, &UnionOps};
        std::size_t offset = 0;
        return msgpack::parse(reinterpret_cast<const char*>(bytes), size, offset, *this) && offset == size;
    }

    // For the operations of lists and records.
    void PushList(void* list, Target (*element)(void* list))
    {
        frames[depth++] = Frame{list, element, nullptr, 0, 0};
    }
    void PushRecord(void* record, const FieldSlot* slots, std::size_t count)
    {
        frames[depth++] = Frame{record, nullptr, slots, count, 0};
    }
    bool HasRoom() const { return depth < MaxDepth; }

    bool visit_nil() { return Skipping() || !next.Ops || next.Ops->Nil(next.Object); }
    bool visit_boolean(bool value) { return Skipping() || !next.Ops || next.Ops->Boolean(next.Object, value); }
    bool visit_positive_integer(std::uint64_t value)
    {
        if (Skipping() || !next.Ops) {
            return true;
        }
        return value <= INT32_MAX && next.Ops->Integer(next.Object, static_cast<std::int64_t>(value));
    }
    bool visit_negative_integer(std::int64_t value)
    {
        return Skipping() || !next.Ops || next.Ops->Integer(next.Object, value);
    }
    bool visit_str(const char* data, std::uint32_t size)
    {
        if (Skipping()) {
            return true;
        }
        if (atKey) {
            atKey = false;
            next = FindField(frames[depth - 1], std::string_view(data, size));
            return true;
        }
        return !next.Ops || next.Ops->String(next.Object, data, size);
    }
    bool visit_float32(float) { return Skipping() || !next.Ops; }
    bool visit_float64(double) { return Skipping() || !next.Ops; }
    bool visit_bin(const char*, std::uint32_t) { return Skipping() || !next.Ops; }
    bool visit_ext(const char*, std::uint32_t) { return Skipping() || !next.Ops; }

    bool start_array(std::uint32_t size)
    {
        if (Skipping() || !next.Ops) {
            ++skipDepth;
            return true;
        }
        return HasRoom() && next.Ops->Array(next.Object, size, *this);
    }
    bool start_array_item()
    {
        if (!Skipping()) {
            Frame& list = frames[depth - 1];
            next = list.Element(list.Object);
        }
        return true;
    }
    bool end_array()
    {
        if (Skipping()) {
            --skipDepth;
        } else {
            --depth;
        }
        return true;
    }
    bool start_map(std::uint32_t size)
    {
        if (Skipping() || !next.Ops) {
            ++skipDepth;
            return true;
        }
        return HasRoom() && next.Ops->Map(next.Object, size, *this);
    }
    bool start_map_key()
    {
        atKey = !Skipping();
        return true;
    }
    bool end_map_key()
    {
        // A key of another type than a string leaves atKey set: the record cannot take it.
        return !atKey;
    }
    bool end_map()
    {
        if (Skipping()) {
            --skipDepth;
        } else {
            --depth;
        }
        return true;
    }

private:
    static constexpr std::size_t MaxDepth = 32;

    struct Frame {
        void* Object;
        Target (*Element)(void* list);  // lists
        const FieldSlot* Slots;         // records
        std::size_t Count;
        std::size_t Hint;               // the field after the last one matched
    };

    bool Skipping() const { return skipDepth > 0; }

    static Target FindField(Frame& record, std::string_view key)
    {
        if (record.Hint < record.Count && record.Slots[record.Hint].Key == key) {
            return record.Slots[record.Hint++].Member(record.Object);
        }
        for (std::size_t i = 0; i < record.Count; ++i) {
            if (record.Slots[i].Key == key) {
                record.Hint = i + 1;
                return record.Slots[i].Member(record.Object);
            }
        }
        return Target{};
    }

    // The union array: its first element is the key, its second the record.
    static const TypeOps UnionOps;
    static const TypeOps KeyOps;

    std::array<Frame, MaxDepth> frames{};
    std::size_t depth = 0;
    int skipDepth = 0;
    bool atKey = false;
    Target next;
    std::int32_t unionKey = 0;
    int unionElement = 0;
    Target unionRecord;
};

inline const TypeOps RecordVisitor::UnionOps = {
    [](void*) { return false; },
    [](void*, bool) { return false; },
    [](void*, std::int64_t) { return false; },
    [](void*, const char*, std::uint32_t) { return false; },
    [](void* object, std::uint32_t size, RecordVisitor& visitor) {
        if (size != 2) {
            return false;
        }
        static_cast<RecordVisitor*>(object)->unionElement = 0;
        visitor.PushList(object, [](void* list) {
            auto& self = *static_cast<RecordVisitor*>(list);
            return self.unionElement++ == 0 ? Target{list, &KeyOps} : self.unionRecord;
        });
        return true;
    },
    [](void*, std::uint32_t, RecordVisitor&) { return false; },
};
inline const TypeOps RecordVisitor::KeyOps = {
    [](void*) { return false; },
    [](void*, bool) { return false; },
    [](void* object, std::int64_t value) { return value == static_cast<RecordVisitor*>(object)->unionKey; },
    [](void*, const char*, std::uint32_t) { return false; },
    [](void*, std::uint32_t, RecordVisitor&) { return false; },
    [](void*, std::uint32_t, RecordVisitor&) { return false; },
};

namespace VisitorDetail {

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

inline bool Refuse(void*) { return false; }
inline bool RefuseBoolean(void*, bool) { return false; }
inline bool RefuseInteger(void*, std::int64_t) { return false; }
inline bool RefuseString(void*, const char*, std::uint32_t) { return false; }
inline bool RefuseContainer(void*, std::uint32_t, RecordVisitor&) { return false; }

template <class T>
constexpr TypeOps MakeOps()
{
    TypeOps ops{&Refuse, &RefuseBoolean, &RefuseInteger, &RefuseString, &RefuseContainer, &RefuseContainer};
    if constexpr (std::is_same_v<T, bool>) {
        ops.Boolean = [](void* object, bool value) { return *static_cast<bool*>(object) = value, true; };
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_enum_v<T>) {
        ops.Integer = [](void* object, std::int64_t value) {
            if (value < INT32_MIN || value > INT32_MAX) {
                return false;
            }
            *static_cast<T*>(object) = static_cast<T>(value);
            return true;
        };
    } else if constexpr (std::is_same_v<T, std::string>) {
        ops.Nil = [](void* object) { return static_cast<std::string*>(object)->clear(), true; };
        ops.String = [](void* object, const char* data, std::uint32_t size) {
            return static_cast<std::string*>(object)->assign(data, size), true;
        };
    } else if constexpr (IsOptional<T>::value) {
        using Value = typename T::value_type;
        ops.Nil = [](void* object) { return static_cast<T*>(object)->reset(), true; };
        ops.Boolean = [](void* object, bool value) {
            return OpsOf<Value>()->Boolean(&static_cast<T*>(object)->emplace(), value);
        };
        ops.Integer = [](void* object, std::int64_t value) {
            return OpsOf<Value>()->Integer(&static_cast<T*>(object)->emplace(), value);
        };
        ops.String = [](void* object, const char* data, std::uint32_t size) {
            if constexpr (std::is_same_v<Value, std::string>) {
                static_cast<T*>(object)->emplace(data, size);
                return true;
            } else {
                return OpsOf<Value>()->String(&static_cast<T*>(object)->emplace(), data, size);
            }
        };
        ops.Array = [](void* object, std::uint32_t size, RecordVisitor& visitor) {
            return OpsOf<Value>()->Array(&static_cast<T*>(object)->emplace(), size, visitor);
        };
        ops.Map = [](void* object, std::uint32_t size, RecordVisitor& visitor) {
            return OpsOf<Value>()->Map(&static_cast<T*>(object)->emplace(), size, visitor);
        };
    } else if constexpr (IsVector<T>::value) {
        using Element = typename T::value_type;
        ops.Nil = [](void* object) { return static_cast<T*>(object)->clear(), true; };
        ops.Array = [](void* object, std::uint32_t size, RecordVisitor& visitor) {
            T& list = *static_cast<T*>(object);
            list.clear();
            // The parser hands over exactly `size` items, so element addresses stay put while they fill.
            list.reserve(size);
            visitor.PushList(object, [](void* vector) {
                return Target{&static_cast<T*>(vector)->emplace_back(), OpsOf<Element>()};
            });
            return true;
        };
    } else {
        static_assert(WireRecord<T>, "no wire form for this member type");
        ops.Nil = [](void*) { return true; };  // a nil record keeps its defaults, as the object-tree path does
        ops.Map = [](void* object, std::uint32_t, RecordVisitor& visitor) {
            visitor.PushRecord(object, SlotsOf<T>.data(), SlotsOf<T>.size());
            return true;
        };
    }
    return ops;
}

template <class T>
inline constexpr TypeOps OpsTable = MakeOps<T>();

} // namespace VisitorDetail

template <class T>
const TypeOps* OpsOf()
{
    return &VisitorDetail::OpsTable<T>;
}

// Reads a union value known to carry a T, with the key `key`.
template <class T>
bool VisitUnion(RecordVisitor& visitor, const std::uint8_t* bytes, std::size_t size, std::int32_t key, T& record)
{
    return visitor.ReadUnion(bytes, size, key, record);
}

} // namespace Quillmere::Models::MsgpackCxx
