#include "client/account/time/Timer.h"

#include "client/services/localization/Localize.h"
#include "engine/scene/Node.h"

#include <chrono>
#include <cstdio>

namespace Quillmere::Account {

Timer::Timer(const Timer& other)
    : Component(other), timerView(other.timerView), remainingTimeLocalize(other.remainingTimeLocalize) {}

void Timer::Initialize(Engine::DateTime endTime, Action endAction, std::string localizeKey) {
    endDateTime = endTime;
    onTimerEnd = std::move(endAction);
    remainingTimeLocalizeKey = std::move(localizeKey);
    isInitialized = true;
    if (IsActiveAndEnabled()) {
        // The view may have been hidden by an earlier stop while this component stayed active; a countdown
        // must not run unseen.
        if (timerView)
            timerView->SetActive(true);
        StartTimer();
        return;
    }
    // Showing the view makes this component active when the view holds it, and OnEnable then starts counting.
    if (timerView)
        timerView->SetActive(true);
}

void Timer::OnEnable() {
    if (isInitialized)
        StartTimer();
}

void Timer::StartTimer() {
    StopRoutine(timerRoutine);
    const unsigned start = ++startCount;
    Engine::RoutineHandle started = StartRoutine(Countdown());
    // The first step runs inside StartRoutine; an end action there may already have started a newer countdown,
    // whose handle must not be overwritten by this finished one.
    if (start == startCount)
        timerRoutine = started;
}

void Timer::StopTimer() {
    StopRoutine(timerRoutine);
    if (timerView)
        timerView->SetActive(false);
    isInitialized = false;
}

void Timer::OnTimerEnd() {
    FinishCountdown();
}

void Timer::FinishCountdown() {
    const unsigned start = startCount;
    // The action may replace this timer's countdown (a popup redrawing itself); a copy keeps it alive meanwhile.
    if (Action action = onTimerEnd)
        action();
    if (start != startCount)
        return;
    StopTimer();
}

Engine::Duration Timer::RemainingTime() const {
    return endDateTime - Engine::Clock::LocalNow();
}

Engine::Routine Timer::Countdown() {
    const Engine::DateTime now = Engine::Clock::LocalNow();
    // The exact time left, part-second included: the text drops the part (2.5 s reads 00:00:02, then 01, then
    // 00 for the last half second), and the count still ends only once the end moment has passed, so the end
    // action never runs before it (the server refuses what is asked early).
    remainingTime = now < endDateTime ? endDateTime - now : Engine::Duration::zero();
    while (remainingTime > Engine::Duration::zero()) {
        ShowRemainingTime();
        co_await Engine::WaitSeconds(waitForOneSecond);
        remainingTime -= oneSecond;
    }
    FinishCountdown();
}

void Timer::ShowRemainingTime() {
    if (remainingTime <= Engine::Duration::zero() || !remainingTimeLocalize)
        return;
    const std::string text = FormatRemainingTime(remainingTime);
    if (remainingTimeLocalizeKey.empty())
        remainingTimeLocalize->SetText(text);
    else
        remainingTimeLocalize->SetKey(remainingTimeLocalizeKey, {text});
}

std::string Timer::FormatRemainingTime(Engine::Duration remaining) {
    if (remaining < Engine::Duration::zero())
        remaining = Engine::Duration::zero();
    const long long totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
    const long long hours = totalSeconds / 3600 % 24;
    const long long minutes = totalSeconds / 60 % 60;
    const long long seconds = totalSeconds % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", hours, minutes, seconds);
    return text;
}

} // namespace Quillmere::Account
