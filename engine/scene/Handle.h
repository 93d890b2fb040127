#pragma once
// Weak references to scene objects: a handle reports null once its object has been destroyed, so routines,
// tweens and timers can outlive what they point at without touching freed memory.

#include <memory>

namespace Quillmere::Engine {

// The owner side: an object holds one token and expires it when it starts being torn down.
class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken&) : LifeToken() {} // a copy is a new object with its own life
    LifeToken& operator=(const LifeToken&) { return *this; }
    ~LifeToken() { Expire(); }

    std::weak_ptr<const void> Weak() const {
        if (!token && !expired)
            token = std::make_shared<char>(0);
        return token;
    }
    void Expire() {
        expired = true;
        token.reset();
    }
    bool Expired() const { return expired; }

private:
    // Created on first request, so objects nobody watches cost no allocation.
    mutable std::shared_ptr<char> token;
    bool expired = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object, std::weak_ptr<const void> life) : object(object), life(std::move(life)) {}
    template <class U>
    Handle(const Handle<U>& other) : object(other.RawUnchecked()), life(other.Life()) {}

    T* Get() const { return life.expired() ? nullptr : object; }
    bool IsAlive() const { return !life.expired(); }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        object = nullptr;
        life.reset();
    }

    // For conversions between handle types only.
    T* RawUnchecked() const { return object; }
    const std::weak_ptr<const void>& Life() const { return life; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

private:
    T* object = nullptr;
    std::weak_ptr<const void> life;
};

} // namespace Quillmere::Engine
