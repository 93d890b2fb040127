// A vector that holds its first N elements inside itself and takes heap storage only beyond them. The short lists
// of the match records (a player's two dice, the tiles of one track, the two players of a room) use it, so that
// decoding a record fills them without an allocation each. It offers the part of std::vector's interface that
// the game code uses, with the same meaning.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillmere::Models {

template <class T, std::size_t N>
class InlineVector {
    static_assert(N > 0 && N <= std::numeric_limits<std::uint32_t>::max(), "the inline capacity must be positive");

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    static constexpr std::size_t InlineCapacity = N;

    // NOTE: the inline storage is left uninitialised on purpose: it holds no element until one is added.
    InlineVector() noexcept {}
    explicit InlineVector(std::size_t count) { resize(count); }
    InlineVector(std::size_t count, const T& value) { resize(count, value); }
    InlineVector(std::initializer_list<T> values) { Append(values.begin(), values.end()); }
    // From a standard vector, so that code that builds a list as one keeps assigning it.
    InlineVector(const std::vector<T>& values) { Append(values.begin(), values.end()); }
    InlineVector(const InlineVector& other) { Append(other.begin(), other.end()); }
    InlineVector(InlineVector&& other) noexcept(std::is_nothrow_move_constructible_v<T>) { Take(other); }
    ~InlineVector() { Release(); }

    InlineVector& operator=(const InlineVector& other)
    {
        if (this != &other) {
            clear();
            Append(other.begin(), other.end());
        }
        return *this;
    }
    InlineVector& operator=(InlineVector&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
    {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    InlineVector& operator=(std::initializer_list<T> values)
    {
        clear();
        Append(values.begin(), values.end());
        return *this;
    }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    std::size_t capacity() const noexcept { return room; }
    static constexpr std::size_t max_size() noexcept { return std::numeric_limits<std::uint32_t>::max(); }
    // True while the elements live in the inline storage.
    bool IsInline() const noexcept { return first == InlineData(); }

    T* data() noexcept { return first; }
    const T* data() const noexcept { return first; }
    T* begin() noexcept { return first; }
    T* end() noexcept { return first + count; }
    const T* begin() const noexcept { return first; }
    const T* end() const noexcept { return first + count; }
    const T* cbegin() const noexcept { return first; }
    const T* cend() const noexcept { return first + count; }

    T& operator[](std::size_t index) noexcept { return first[index]; }
    const T& operator[](std::size_t index) const noexcept { return first[index]; }
    T& at(std::size_t index) { return first[Checked(index)]; }
    const T& at(std::size_t index) const { return first[Checked(index)]; }
    T& front() noexcept { return first[0]; }
    const T& front() const noexcept { return first[0]; }
    T& back() noexcept { return first[count - 1]; }
    const T& back() const noexcept { return first[count - 1]; }

    void reserve(std::size_t wanted)
    {
        if (wanted > room) {
            MoveTo(wanted);
        }
    }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (count < room) {
            T* element = std::construct_at(first + count, std::forward<Args>(args)...);
            ++count;
            return *element;
        }
        // The new element is built in the new storage before the old ones move, so that an argument that refers
        // to one of them still reads its value.
        const std::size_t grown = Grown(count + 1);
        T* fresh = std::allocator<T>().allocate(grown);
        try {
            std::construct_at(fresh + count, std::forward<Args>(args)...);
        } catch (...) {
            std::allocator<T>().deallocate(fresh, grown);
            throw;
        }
        Relocate(fresh, grown);
        ++count;
        return first[count - 1];
    }
    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    void pop_back() noexcept
    {
        --count;
        std::destroy_at(first + count);
    }

    // Like std::vector, clear keeps the storage it has.
    void clear() noexcept
    {
        std::destroy(first, first + count);
        count = 0;
    }
    void resize(std::size_t wanted)
    {
        if (wanted <= count) {
            Shrink(wanted);
            return;
        }
        reserve(wanted);
        std::uninitialized_value_construct(first + count, first + wanted);
        count = static_cast<std::uint32_t>(wanted);
    }
    void resize(std::size_t wanted, const T& value)
    {
        if (wanted <= count) {
            Shrink(wanted);
            return;
        }
        if (wanted > room) {
            // The value may be one of the elements, which the move would leave empty.
            const T copy = value;
            reserve(wanted);
            std::uninitialized_fill(first + count, first + wanted, copy);
        } else {
            std::uninitialized_fill(first + count, first + wanted, value);
        }
        count = static_cast<std::uint32_t>(wanted);
    }

    friend bool operator==(const InlineVector& a, const InlineVector& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const InlineVector& a, const std::vector<T>& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    T* InlineData() noexcept { return reinterpret_cast<T*>(storage); }
    const T* InlineData() const noexcept { return reinterpret_cast<const T*>(storage); }

    std::size_t Checked(std::size_t index) const
    {
        if (index >= count) {
            throw std::out_of_range("InlineVector index out of range");
        }
        return index;
    }

    std::size_t Grown(std::size_t wanted) const
    {
        if (wanted > max_size()) {
            throw std::length_error("InlineVector grows beyond its largest size");
        }
        return std::clamp<std::size_t>(std::size_t{room} * 2, wanted, max_size());
    }

    // Moves the elements into fresh heap storage of at least `wanted` elements.
    void MoveTo(std::size_t wanted)
    {
        const std::size_t grown = Grown(wanted);
        Relocate(std::allocator<T>().allocate(grown), grown);
    }

    // Moves the elements into `fresh`, which holds `slots` elements, and frees the old heap storage.
    void Relocate(T* fresh, std::size_t slots) noexcept
    {
        static_assert(std::is_nothrow_move_constructible_v<T>, "elements must move without throwing");
        std::uninitialized_move(first, first + count, fresh);
        std::destroy(first, first + count);
        if (!IsInline()) {
            std::allocator<T>().deallocate(first, room);
        }
        first = fresh;
        room = static_cast<std::uint32_t>(slots);
    }

    void Shrink(std::size_t wanted) noexcept
    {
        std::destroy(first + wanted, first + count);
        count = static_cast<std::uint32_t>(wanted);
    }

    template <class Iterator>
    void Append(Iterator from, Iterator to)
    {
        reserve(count + static_cast<std::size_t>(std::distance(from, to)));
        for (; from != to; ++from) {
            std::construct_at(first + count, *from);
            ++count;
        }
    }

    // Takes other's elements and leaves it empty; this one holds no elements and no heap storage.
    void Take(InlineVector& other) noexcept
    {
        if (other.IsInline()) {
            std::uninitialized_move(other.first, other.first + other.count, first);
            count = other.count;
            other.clear();
            return;
        }
        first = other.first;
        count = other.count;
        room = other.room;
        other.first = other.InlineData();
        other.count = 0;
        other.room = N;
    }

    // Destroys the elements and frees the heap storage; afterwards the vector is empty and inline.
    void Release() noexcept
    {
        clear();
        if (!IsInline()) {
            std::allocator<T>().deallocate(first, room);
            first = InlineData();
            room = N;
        }
    }

    T* first = InlineData();
    std::uint32_t count = 0;
    std::uint32_t room = N;
    alignas(T) unsigned char storage[N * sizeof(T)];
};

} // namespace Quillmere::Models
