/*
 * Passes control between nested coroutines and turns each co_await on a wait into a record in the
 * shared RoutineState. The state's current handle names the innermost coroutine, the one to
 * resume: awaiting a child moves it down, and the child's end moves it back to the parent. The
 * state pointer must be set before a coroutine body runs, since the waits write through it.
 */
#include "engine/time/Routine.h"

#include "engine/time/Clock.h"
#include "engine/time/RoutineScheduler.h"

#include <cassert>
#include <utility>

namespace Quillmere::Engine {

// An expired state means the routine is gone; a finished one can still exist for a while, so both
// are tested.
bool RoutineHandle::IsRunning() const {
    auto locked = state.lock();
    return locked && !locked->finished;
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle)
            handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle)
        handle.destroy();
}

// Returning the parent's handle resumes it without a nested resume() call, so deep nesting does
// not grow the stack. The outermost routine returns a no-op handle, which gives control back to
// whoever called resume().
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(CoroutineHandle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.parent) {
        promise.state->current = promise.parent;
        return promise.parent;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(Routine::CoroutineHandle parentHandle) noexcept {
    Routine::promise_type& childPromise = child.handle.promise();
    // The child has been suspended since its creation, so its state and parent are in place before
    // its first statement runs.
    childPromise.state = state;
    childPromise.parent = parentHandle;
    state->current = child.handle;
    return child.handle;
}

void NestedRoutineAwaiter::await_resume() {
    // The finished child's frame is still held by this awaiter, so its exception can be read here.
    // The handle is empty when an empty Routine was awaited.
    if (child.handle && child.handle.promise().exception)
        std::rethrow_exception(child.handle.promise().exception);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const WaitSeconds& wait) {
    assert(state && "routines run only when started by a component");
    state->WaitTime(Clock::SecondsToNanoseconds(wait.Seconds));
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const WaitMilliseconds& wait) {
    assert(state && "routines run only when started by a component");
    // Widened before multiplying: 3000 ms is 3,000,000,000 ns, too much for a 32-bit int.
    state->WaitTime(static_cast<std::int64_t>(wait.Milliseconds) * 1'000'000);
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const NextFrame&) {
    assert(state && "routines run only when started by a component");
    state->WaitFrame();
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    assert(state && "routines run only when started by a component");
    state->WaitCondition(std::move(wait.Condition));
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    assert(state && "routines run only when started by a component");
    // A ready awaiter does not suspend, so waiting on an ended routine or an empty handle
    // continues at once.
    if (!other.IsRunning())
        return {true};
    state->WaitOn(other.State());
    return {false};
}

} // namespace Quillmere::Engine
