#pragma once
// Resumable routines: C++20 coroutines started by a component (Component::StartRoutine) and advanced by
// the world once per frame, after the update pass. A routine suspends only at these awaitables:
//   co_await WaitSeconds(1.5f);        resumes on the first frame whose game time is at or past the mark
//   co_await WaitMilliseconds(300);    the same in milliseconds
//   co_await NextFrame();              resumes on the next frame
//   co_await WaitUntil([&] { ... });   checked once per frame from the next frame on
//   co_await OtherRoutine();           runs another routine inside this one, at once, until it ends
//   co_await handle;                   waits for a routine started elsewhere to end
// Every wait lasts at least until the next frame. An exception leaving a nested routine is rethrown at
// its co_await; one leaving the outermost routine is logged and ends that routine alone.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Quillmere::Engine {

class RoutineState;
class Component;
struct NestedRoutineAwaiter;

struct WaitSeconds {
    explicit WaitSeconds(float seconds) : Seconds(seconds) {}
    float Seconds;
};

struct WaitMilliseconds {
    explicit WaitMilliseconds(int milliseconds) : Milliseconds(milliseconds) {}
    int Milliseconds;
};

struct NextFrame {};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> condition) : Condition(std::move(condition)) {}
    std::function<bool()> Condition;
};

// Names one started routine. Empty handles are fine to stop or wait on.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::weak_ptr<RoutineState>& State() const { return state; }
    void Reset() { state.reset(); }

private:
    std::weak_ptr<RoutineState> state;
};

class Routine {
public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> parent;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(CoroutineHandle finished) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        struct WaitAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(const WaitSeconds& wait);
        WaitAwaiter await_transform(const WaitMilliseconds& wait);
        WaitAwaiter await_transform(const NextFrame& wait);
        WaitAwaiter await_transform(WaitUntil wait);
        WaitAwaiter await_transform(const RoutineHandle& other);
        NestedRoutineAwaiter await_transform(Routine&& child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    // Hands the coroutine frame over to the scheduler.
    CoroutineHandle Release() { return std::exchange(handle, {}); }

private:
    friend struct NestedRoutineAwaiter;
    explicit Routine(CoroutineHandle h) : handle(h) {}
    CoroutineHandle handle;
};

// co_await of a routine inside a routine: the child runs at once on the same stack of the scheduler.
struct NestedRoutineAwaiter {
    Routine child;
    RoutineState* state;
    bool await_ready() const noexcept { return !child.handle; }
    std::coroutine_handle<> await_suspend(Routine::CoroutineHandle parentHandle) noexcept;
    void await_resume();
};

inline NestedRoutineAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return NestedRoutineAwaiter{std::move(child), state};
}

} // namespace Quillmere::Engine
