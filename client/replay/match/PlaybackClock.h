#pragma once
// The time of a stored match played back: the world's game time from the playback's start, which stands
// still while paused and runs twice as fast at 2x. It sets the world clock's time scale, so that the board's
// walks, rolls, tweens and waits keep pace with the stored events; the scale goes back to 1 when the clock
// is destroyed.

#include "engine/time/Clock.h"

#include <cstdint>

namespace Quillmere::Replay {

class PlaybackClock {
public:
    static constexpr float FastSpeed = 2;
    // The date-time a playback counts from: any fixed day will do, as only differences are read.
    static constexpr Engine::DateTime Base{2000, 1, 1, 0, 0, 0, 0};

    explicit PlaybackClock(Engine::Clock& clock) : clock(clock) {}
    ~PlaybackClock();
    PlaybackClock(const PlaybackClock&) = delete;
    PlaybackClock& operator=(const PlaybackClock&) = delete;

    // Starts counting from the world clock's present time; until then the playback stands at 0.
    void Begin();
    void SetPaused(bool paused);
    void SetFast(bool fast);
    bool IsPaused() const { return paused; }
    bool IsFast() const { return fast; }

    // Milliseconds of the stored match played so far.
    std::int64_t Milliseconds() const;
    Engine::DateTime Now() const { return Base + Engine::Duration(Milliseconds()); }

private:
    void Apply();

    Engine::Clock& clock;
    bool begun = false;
    bool paused = false;
    bool fast = false;
    std::int64_t originNanoseconds = 0;
};

} // namespace Quillmere::Replay
