#pragma once
// Runs the routines and delayed invocations of one world, once per frame, in the order they started.

#include "engine/time/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Engine {

class Clock;
class RoutineOwner;

// One started routine: the coroutine stack it runs and what it waits for.
class RoutineState {
public:
    enum class WaitKind { None, Frame, Time, Condition, Routine };

    Routine::CoroutineHandle top;
    std::coroutine_handle<> current;
    RoutineOwner* owner = nullptr;
    Clock* clock = nullptr;
    WaitKind waitKind = WaitKind::None;
    std::int64_t waitFrame = 0;
    std::int64_t waitUntilNs = 0;
    std::function<bool()> waitCondition;
    std::weak_ptr<RoutineState> waitRoutine;
    bool running = false;
    bool finished = false;

    ~RoutineState();
    // Called by the awaitables: what the routine waits for from the current frame on.
    void WaitFrame();
    void WaitTime(std::int64_t durationNs);
    void WaitCondition(std::function<bool()> condition);
    void WaitOn(std::weak_ptr<RoutineState> other);
    bool Ready() const;
    // Destroys the coroutine frames (not while running).
    void DestroyFrames();
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Clock& clock) : clock(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(RoutineOwner* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(RoutineOwner* owner);
    std::size_t RunningCount() const;

    void Invoke(RoutineOwner* owner, std::string name, float seconds, std::function<void()> step);
    void CancelInvoke(RoutineOwner* owner, const std::string* name);
    bool IsInvoking(const RoutineOwner* owner, const std::string* name) const;

    // The world's routine pass.
    void Advance();
    // The earliest game time (TimeNanoseconds) at which a timed wait or an Invoke falls due, or INT64_MAX when
    // none waits on time; the real-time frame loop runs a frame then instead of at its next tick.
    std::int64_t NextDueNanoseconds() const;

private:
    struct Invocation {
        RoutineOwner* owner;
        std::string name;
        std::int64_t dueNs;
        std::int64_t frame;
        std::function<void()> step;
        bool cancelled = false;
    };

    // Resumes until the next wait; ends the routine on completion, stop or exception.
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Compact();

    Clock& clock;
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<Invocation> invocations;
};

} // namespace Quillmere::Engine
