#pragma once
// What the routine scheduler keeps per owner: how many routines and delayed invocations it still holds, so
// that stopping or cancelling on an owner with none costs nothing. Components are the owners.

namespace Quillmere::Engine {

class RoutineOwner {
protected:
    RoutineOwner() = default;
    ~RoutineOwner() = default;
    RoutineOwner(const RoutineOwner&) {}
    RoutineOwner& operator=(const RoutineOwner&) { return *this; }

    int RoutineCount() const { return routineCount; }
    int InvokeCount() const { return invokeCount; }

private:
    friend class RoutineScheduler;

    int routineCount = 0;
    int invokeCount = 0;
};

} // namespace Quillmere::Engine
