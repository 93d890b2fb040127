#pragma once
// A value or the reason it could not be produced: the return type of expected failures (I/O, decoding).

#include <cassert>
#include <utility>
#include <variant>

namespace Quillmere::Engine {

template <typename E>
struct Unexpected {
    E Error;
};

template <typename E>
Unexpected<E> MakeUnexpected(E error) { return Unexpected<E>{std::move(error)}; }

template <typename T, typename E>
class Expected {
public:
    Expected(T value) : storage(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> failure) : storage(std::in_place_index<1>, std::move(failure.Error)) {}

    bool HasValue() const { return storage.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    T& Value() { assert(HasValue()); return std::get<0>(storage); }
    const T& Value() const { assert(HasValue()); return std::get<0>(storage); }
    T& operator*() { return Value(); }
    const T& operator*() const { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    const E& Error() const { assert(!HasValue()); return std::get<1>(storage); }

private:
    std::variant<T, E> storage;
};

// Success without a value, or the reason of the failure.
template <typename E>
class Expected<void, E> {
public:
    Expected() = default;
    Expected(Unexpected<E> failure) : failed(true), error(std::move(failure.Error)) {}

    bool HasValue() const { return !failed; }
    explicit operator bool() const { return HasValue(); }
    const E& Error() const { assert(failed); return error; }

private:
    bool failed = false;
    E error{};
};

} // namespace Quillmere::Engine
