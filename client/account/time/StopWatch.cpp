/*
 * Counts seconds in a routine that loads the stored total, then adds and stores one second after
 * each wait. Stopping during a wait loses that unfinished second.
 */
#include "client/account/time/StopWatch.h"

#include "engine/support/Preferences.h"

#include <chrono>
#include <limits>

namespace Quillmere::Account {

void StopWatch::Initialize(std::string key) {
    StopRoutine(countRoutine);
    countRoutine = StartRoutine(Count(std::move(key)));
}

void StopWatch::StopStopWatch() {
    StopAllRoutines();
    countRoutine.Reset();
}

std::int32_t StopWatch::TotalElapsedSeconds() const {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsedTime).count();
    // Clamped, because the preference holds a 32-bit value and a plain cast could wrap.
    if (seconds > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (seconds < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(seconds);
}

Engine::Routine StopWatch::Count(std::string key) {
    // Replaces the count in memory, so initialising with another key does not carry the old total
    // over.
    elapsedTime = std::chrono::seconds(Engine::Preferences::Shared().GetInt(key, 0));
    for (;;) {
        co_await Engine::WaitSeconds(waitForOneSecond);
        elapsedTime += oneSecond;
        Engine::Preferences::Shared().SetInt(key, TotalElapsedSeconds());
    }
}

} // namespace Quillmere::Account
