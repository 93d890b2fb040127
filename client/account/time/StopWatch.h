#pragma once
// Counts whole seconds while its component is active, continuing from and storing to a preference key, so
// the count survives restarts of the application.

#include "engine/time/Clock.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <string>

namespace Quillmere::Account {

class StopWatch : public Engine::Component {
public:
    StopWatch() = default;
    // A copy starts idle; counting belongs to the component that was initialised.
    StopWatch(const StopWatch& other) : Component(other) {}

    // Starts counting from the seconds stored under key (0 if none), storing the count after every second.
    // A second call replaces the running count rather than adding another.
    void Initialize(std::string key);
    // Stops counting; the stored value stays.
    void StopStopWatch();
    std::int32_t TotalElapsedSeconds() const;

private:
    Engine::Routine Count(std::string key);

    float waitForOneSecond = 1.0f;
    Engine::Duration oneSecond{1000};
    Engine::Duration elapsedTime{0};
    Engine::RoutineHandle countRoutine;
};

} // namespace Quillmere::Account
