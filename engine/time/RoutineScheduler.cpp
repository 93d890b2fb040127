/*
 * Runs coroutines and delayed calls against one game clock. Start runs a routine up to its first
 * wait; each Advance resumes the routines whose wait is over, then runs the due invocations, then
 * drops ended entries. Until that last step entries are only marked finished or cancelled, so
 * indexes into both lists stay valid while steps start, stop or cancel others. The owners'
 * counters change together with those marks, so an owner must outlive its unfinished entries.
 */
#include "engine/time/RoutineScheduler.h"

#include "engine/time/Clock.h"
#include "engine/time/RoutineOwner.h"
#include "engine/support/Guard.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <cstdint>
#include <exception>

namespace Quillmere::Engine {
namespace {

// An exception_ptr can be inspected only by rethrowing it; the second handler takes types not
// derived from std::exception.
void LogException(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception of unknown type");
    }
}

} // namespace

RoutineState::~RoutineState() { DestroyFrames(); }

void RoutineState::WaitFrame() {
    waitKind = WaitKind::Frame;
    // Ready asks for a strictly greater frame number, so a wait begun in frame 7 can end in frame
    // 8 at the earliest.
    waitFrame = clock->FrameCount();
}

void RoutineState::WaitTime(std::int64_t durationNs) {
    waitKind = WaitKind::Time;
    waitFrame = clock->FrameCount();
    // A zero or negative duration gives a mark that is already reached, which leaves only the
    // frame test.
    waitUntilNs = clock->TimeNanoseconds() + durationNs;
}

void RoutineState::WaitCondition(std::function<bool()> condition) {
    waitKind = WaitKind::Condition;
    waitFrame = clock->FrameCount();
    waitCondition = std::move(condition);
}

void RoutineState::WaitOn(std::weak_ptr<RoutineState> other) {
    waitKind = WaitKind::Routine;
    waitFrame = clock->FrameCount();
    waitRoutine = std::move(other);
}

bool RoutineState::Ready() const {
    // Tested before the condition is called, so a condition is not evaluated in the frame that set
    // it.
    const bool laterFrame = clock->FrameCount() > waitFrame;
    switch (waitKind) {
    case WaitKind::None: return true;
    case WaitKind::Frame: return laterFrame;
    case WaitKind::Time: return laterFrame && clock->Reached(waitUntilNs);
    case WaitKind::Condition: return laterFrame && (!waitCondition || waitCondition());
    case WaitKind::Routine: {
        // No frame test here: a waiter that stands after its target in the list can resume in the
        // same pass in which the target ends, while one before it resumes in the next pass. An
        // expired pointer counts as ended.
        auto other = waitRoutine.lock();
        return !other || other->finished;
    }
    }
    return true;
}

void RoutineState::DestroyFrames() {
    // A coroutine must not be destroyed while it executes, so Resume calls this again once the
    // step has returned. An empty top makes repeated calls harmless.
    if (running || !top)
        return;
    // Destroying the outermost frame destroys the nested routines it holds at its co_await.
    auto frame = std::exchange(top, {});
    // Emptied before destroy(), because destructors of the routine's locals may stop routines and
    // come back here; they then find top empty.
    current = {};
    waitCondition = nullptr;
    frame.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    // Done in the body, while both lists still exist for destructors that run with the frames.
    for (auto& state : routines)
        state->DestroyFrames();
}

RoutineHandle RoutineScheduler::Start(RoutineOwner* owner, Routine routine) {
    // From here the state owns the coroutine frame, and the Routine argument is left empty.
    Routine::CoroutineHandle handle = routine.Release();
    if (!handle)
        return {};
    auto state = std::make_shared<RoutineState>();
    state->top = handle;
    state->current = handle;
    state->owner = owner;
    state->clock = &clock;
    handle.promise().state = state.get();
    // Listed and counted before the first step, so that a StopAll made inside that step finds it.
    // A null owner is allowed and simply not counted.
    routines.push_back(state);
    if (owner)
        ++owner->routineCount;
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    // The old wait is cleared before resuming, since the step records its next wait in the same
    // fields.
    state->waitKind = RoutineState::WaitKind::None;
    state->waitCondition = nullptr;
    // While this is set, stopping the routine only marks it finished; its frames live on until the
    // step returns.
    state->running = true;
    state->current.resume();
    state->running = false;
    // The outermost coroutine decides: a nested one that ends hands control to its parent within
    // the same resume(). The exception lives in the promise, so it is logged before Finish
    // destroys the frame.
    if (state->top && state->top.done()) {
        if (auto error = state->top.promise().exception)
            LogException(error);
        Finish(*state);
    } else if (state->finished) {
        // Stopped from inside its own step.
        state->DestroyFrames();
    }
}

void RoutineScheduler::Finish(RoutineState& state) {
    // A routine that stops itself and then runs to its end arrives here twice; the flag keeps the
    // owner's count from dropping twice.
    if (!state.finished) {
        state.finished = true;
        if (state.owner)
            --state.owner->routineCount;
    }
    state.DestroyFrames();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto state = handle.State().lock();
    if (!state || state->finished)
        return;
    Finish(*state);
}

void RoutineScheduler::StopAll(RoutineOwner* owner) {
    // The size is read again on each turn and the pointer is copied, because destroying a frame
    // can run destructors that start routines and reallocate the list.
    for (std::size_t i = 0; i < routines.size(); ++i) {
        auto state = routines[i];
        if (state->owner == owner && !state->finished)
            Finish(*state);
    }
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines.begin(), routines.end(), [](auto& state) { return !state->finished; }));
}

void RoutineScheduler::Invoke(RoutineOwner* owner, std::string name, float seconds, std::function<void()> step) {
    // The frame number holds even a zero delay back to a later frame. With game time at 2 s, a
    // delay of 0.5 s falls due at 2.5 s. Unlike in Start, the owner must not be null.
    invocations.push_back(
        {owner, std::move(name), clock.TimeNanoseconds() + Clock::SecondsToNanoseconds(seconds), clock.FrameCount(),
            std::move(step)});
    ++owner->invokeCount;
}

void RoutineScheduler::CancelInvoke(RoutineOwner* owner, const std::string* name) {
    for (auto& invocation : invocations) {
        // A null name matches all of the owner's invocations.
        if (invocation.cancelled || invocation.owner != owner || (name && invocation.name != *name))
            continue;
        invocation.cancelled = true;
        // Releases whatever the step captured now rather than when the entry is removed.
        invocation.step = nullptr;
        --owner->invokeCount;
    }
}

bool RoutineScheduler::IsInvoking(const RoutineOwner* owner, const std::string* name) const {
    return std::any_of(invocations.begin(), invocations.end(), [&](const Invocation& invocation) {
        return !invocation.cancelled && invocation.owner == owner && (!name || invocation.name == *name);
    });
}

void RoutineScheduler::Advance() {
    // Routines started during this pass have run their first step already; they wait for a later frame.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy keeps the state alive and valid if the step starts routines and the vector
        // reallocates.
        std::shared_ptr<RoutineState> state = routines[i];
        // A running routine is not suspended, and resuming it would be undefined behaviour.
        if (state->finished || state->running)
            continue;
        bool ready = false;
        // A condition that throws ends its routine, as an exception inside the routine would.
        if (!Guarded([] { return std::string("Routine condition"); }, [&] { ready = state->Ready(); }))
            Finish(*state);
        else if (ready)
            Resume(state);
    }
    // Counted after the routine pass, so invocations added by routines are visited but held back
    // by the frame test; those added by the steps below lie beyond the count.
    const std::size_t invocationCount = invocations.size();
    for (std::size_t i = 0; i < invocationCount; ++i) {
        if (invocations[i].cancelled || clock.FrameCount() <= invocations[i].frame || !clock.Reached(invocations[i].dueNs))
            continue;
        // The step may add or cancel invocations, so nothing refers into the list while it runs.
        std::function<void()> step = std::move(invocations[i].step);
        // Marked and uncounted before the step runs: inside it IsInvoking no longer sees this
        // entry, CancelInvoke cannot count it down again, and a step that invokes itself anew gets
        // a fresh entry.
        invocations[i].cancelled = true;
        --invocations[i].owner->invokeCount;
        if (step)
            Guarded([&] { return "Invoke \"" + invocations[i].name + "\""; }, step);
    }
    Compact();
}

std::int64_t RoutineScheduler::NextDueNanoseconds() const {
    std::int64_t due = INT64_MAX;
    // Frame, condition and routine waits have no due time and are left out. With timed waits at 2
    // s and 3.5 s and an invocation at 2.8 s, the result is 2 s.
    for (const auto& state : routines)
        if (!state->finished && state->waitKind == RoutineState::WaitKind::Time)
            due = std::min(due, state->waitUntilNs);
    for (const Invocation& invocation : invocations)
        if (!invocation.cancelled)
            due = std::min(due, invocation.dueNs);
    return due;
}

void RoutineScheduler::Compact() {
    // A finished routine still inside its step stays listed until a later call, after Resume has
    // destroyed its frames.
    std::erase_if(routines, [](const std::shared_ptr<RoutineState>& state) { return state->finished && !state->running; });
    std::erase_if(invocations, [](const Invocation& invocation) { return invocation.cancelled; });
}

} // namespace Quillmere::Engine
