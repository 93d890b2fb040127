#pragma once
// The pointers a component holds into the tree its layout built: which of them may be null by design, the one
// description from which a copy of a template re-points them at the copy, and the check that a layout set the
// others.

#include "engine/scene/CloneMap.h"
#include "engine/scene/Handle.h"
#include "engine/support/AggregateMembers.h"

#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace Quillmere::Engine {

// A pointer that a layout may leave null by design. Every plain pointer in a views struct is one the layout
// always sets, so the component uses it without a check; this one it checks before each use.
template <class T> class Nullable {
public:
    Nullable() = default;
    Nullable(T* value) : pointer(value) {}
    operator T*() const { return pointer; }
    T* operator->() const { return pointer; }
    T* Get() const { return pointer; }

private:
    T* pointer = nullptr;
};

// The members of a component that point into its tree, named once beside their declaration by a public
// `static constexpr auto ReferenceFields() { return Engine::References<&T::a, &T::b>{}; }`. A member may be a
// pointer, a Nullable, a handle, a vector or array or map of these, or a struct of them (a views struct),
// whose members are read from its declaration, so a view added to it is covered without a word more. An entry
// may also be another list: a derived type that adds references starts its list with its base's.
template <auto... Members> struct References {};

template <class T>
concept DescribesReferences = requires {
    T::ReferenceFields();
};

// Re-points every reference inside `value` at the copy the map gives for it.
template <class T> void RemapReferences(T& value, const CloneMap& map);

// The position of the first plain pointer in `views` that is null ("3", or "2.1" for the first member of the
// third member's struct), or empty when the layout set them all. Nullable members are not asked for.
template <class T> std::string FirstMissingView(const T& views);

namespace Detail {
void RefuseMissingView(const std::string& missing, const char* owner);
}

// A layout that leaves out a view is a programming error: it is logged with the owner's name, then asserted.
template <class T> void RequireViews(const T& views, const char* owner) {
    if (std::string missing = FirstMissingView(views); !missing.empty())
        Detail::RefuseMissingView(missing, owner);
}

namespace Detail {

template <class T> struct IsNullable : std::false_type {};
template <class T> struct IsNullable<Nullable<T>> : std::true_type {};

template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type {};

template <class T> struct IsList : std::false_type {};
template <class T, class Allocator> struct IsList<std::vector<T, Allocator>> : std::true_type {};
template <class T, std::size_t N> struct IsList<std::array<T, N>> : std::true_type {};

template <class T>
concept Keyed = requires {
    typename T::key_type;
    typename T::mapped_type;
};

template <class T>
concept ObjectPointer = std::is_pointer_v<T> && std::is_object_v<std::remove_pointer_t<T>>;

template <class Owner, auto... Members>
void RemapListed(Owner& owner, References<Members...>, const CloneMap& map);

template <auto Member, class Owner> void RemapEntry(Owner& owner, const CloneMap& map) {
    if constexpr (std::is_member_object_pointer_v<decltype(Member)>)
        RemapReferences(owner.*Member, map);
    else
        RemapListed(owner, Member, map);
}

template <class Owner, auto... Members>
void RemapListed(Owner& owner, References<Members...>, const CloneMap& map) {
    (RemapEntry<Members>(owner, map), ...);
}

template <class T> void FindMissing(const T& value, const std::string& at, std::string& missing) {
    if (!missing.empty())
        return;
    if constexpr (ObjectPointer<T>) {
        if (!value)
            missing = at;
    } else if constexpr (IsList<T>::value) {
        // A list of views is asked for whole: each of its entries is a view the layout made.
        for (const auto& entry : value)
            FindMissing(entry, at, missing);
    } else if constexpr (PlainAggregate<T> && !IsNullable<T>::value) {
        int index = 0;
        ForEachMember(value, [&](const auto& member) {
            FindMissing(member, at.empty() ? std::to_string(index) : at + "." + std::to_string(index),
                        missing);
            ++index;
        });
    }
}

} // namespace Detail

template <class T> void RemapReferences(T& value, const CloneMap& map) {
    if constexpr (Detail::ObjectPointer<T>) {
        value = map.Map(value);
    } else if constexpr (Detail::IsNullable<T>::value) {
        value = map.Map(value.Get());
    } else if constexpr (Detail::IsHandle<T>::value) {
        if (auto* target = value.Get())
            value = T(map.Map(target), map.Map(target)->GetHandle().Life());
    } else if constexpr (Detail::IsList<T>::value) {
        for (auto& entry : value)
            RemapReferences(entry, map);
    } else if constexpr (Detail::Keyed<T>) {
        for (auto& entry : value)
            RemapReferences(entry.second, map);
    } else if constexpr (DescribesReferences<T>) {
        Detail::RemapListed(value, T::ReferenceFields(), map);
    } else if constexpr (PlainAggregate<T>) {
        ForEachMember(value, [&](auto& member) { RemapReferences(member, map); });
    }
    // Anything else (numbers, texts, sprites, callbacks) holds no reference into the tree.
}

template <class T> std::string FirstMissingView(const T& views) {
    std::string missing;
    Detail::FindMissing(views, "", missing);
    return missing;
}

} // namespace Quillmere::Engine
