#pragma once
// The on-screen countdown to a moment of the device's local clock: shows the remaining time as "hh:mm:ss"
// (whole days left out), on its own or in place of the "#" of a localised text, and runs an action at zero.
// Its view is shown while it counts and hidden when it stops. When the component goes inactive the count
// stops but stays set, and it restarts from the clock when the component is active again.

#include "engine/time/Clock.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <functional>
#include <string>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Account {

class Timer : public Engine::Component {
public:
    using Action = std::function<void()>;

    Timer() = default;
    // Copies the layout's configuration (the view and the label), not a running countdown.
    Timer(const Timer& other);

    // Counts down to endDateTime (device local clock). An empty key shows the bare time text; otherwise the
    // key's text with the time in place of its "#".
    void Initialize(Engine::DateTime endDateTime, Action onTimerEnd, std::string remainingTimeLocalizeKey);
    void StartTimer();
    void StopTimer();
    // Runs the end action, then stops.
    void OnTimerEnd();
    // endDateTime minus the current local time; negative once the end has passed.
    Engine::Duration RemainingTime() const;

    // "hh:mm:ss" of a positive time span: hours below one day, minutes and seconds, two digits each; a part
    // second is dropped.
    static std::string FormatRemainingTime(Engine::Duration remaining);

    // Configuration by the screen layout.
    void SetTimerView(Engine::Node* view) { timerView = view; }
    void SetRemainingTimeLocalize(Services::Localize* label) { remainingTimeLocalize = label; }
    Engine::Node* TimerView() const { return timerView; }
    Services::Localize* RemainingTimeLocalize() const { return remainingTimeLocalize; }

    bool IsInitialized() const { return isInitialized; }
    bool IsCounting() const { return timerRoutine.IsRunning(); }

    void OnEnable() override;
    static constexpr auto ReferenceFields() { return Engine::References<&Timer::timerView, &Timer::remainingTimeLocalize>{}; }

private:
    Engine::Routine Countdown();
    void ShowRemainingTime();
    // Runs the end action and stops, unless the action has started a new countdown on this timer.
    void FinishCountdown();

    Engine::Node* timerView = nullptr;
    Services::Localize* remainingTimeLocalize = nullptr;
    float waitForOneSecond = 1.0f;
    Engine::Duration oneSecond{1000};
    Engine::Duration remainingTime{0};
    Engine::RoutineHandle timerRoutine;
    Engine::DateTime endDateTime;
    Action onTimerEnd;
    std::string remainingTimeLocalizeKey;
    bool isInitialized = false;
    unsigned startCount = 0; // counts StartTimer calls, so that nested restarts are recognised
};

} // namespace Quillmere::Account
