#include "client/replay/match/PlaybackClock.h"

namespace Quillmere::Replay {

PlaybackClock::~PlaybackClock() {
    clock.SetTimeScale(1);
}

void PlaybackClock::Begin() {
    begun = true;
    originNanoseconds = clock.TimeNanoseconds();
    Apply();
}

void PlaybackClock::SetPaused(bool value) {
    paused = value;
    Apply();
}

void PlaybackClock::SetFast(bool value) {
    fast = value;
    Apply();
}

void PlaybackClock::Apply() {
    if (begun)
        clock.SetTimeScale(paused ? 0.0f : fast ? FastSpeed : 1.0f);
}

std::int64_t PlaybackClock::Milliseconds() const {
    return begun ? (clock.TimeNanoseconds() - originNanoseconds) / 1'000'000 : 0;
}

} // namespace Quillmere::Replay
