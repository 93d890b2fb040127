#pragma once
// Game time and frame delta of one world, and the local wall-clock date-time. Time is counted in whole
// nanoseconds so that a virtual clock stepped by a fixed delta is exact and reproducible.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Quillmere::Engine {

using Duration = std::chrono::milliseconds;
using LocalTimePoint = std::chrono::local_time<Duration>;

// A calendar date and wall-clock time without time zone, to the millisecond.
struct DateTime {
    int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;

    static DateTime FromTimePoint(LocalTimePoint point);
    LocalTimePoint ToTimePoint() const;
    // True when the fields name a real calendar day and time of day.
    bool IsValid() const;
    // "yyyy-mm-dd hh:mm:ss"
    std::string ToString() const;

    friend DateTime operator+(const DateTime& a, Duration d) { return FromTimePoint(a.ToTimePoint() + d); }
    friend DateTime operator-(const DateTime& a, Duration d) { return FromTimePoint(a.ToTimePoint() - d); }
    friend Duration operator-(const DateTime& a, const DateTime& b) { return a.ToTimePoint() - b.ToTimePoint(); }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ToTimePoint() <=> b.ToTimePoint(); }
    friend bool operator==(const DateTime& a, const DateTime& b) = default;
};

class Clock {
public:
    using DateTimeSource = std::function<DateTime()>;

    // Seconds of game time since the world started (scaled), and of this frame.
    double Time() const { return static_cast<double>(timeNs) * 1e-9; }
    std::int64_t TimeNanoseconds() const { return timeNs; }
    float DeltaTime() const { return deltaTime; }
    double UnscaledTime() const { return static_cast<double>(unscaledNs) * 1e-9; }
    std::int64_t UnscaledNanoseconds() const { return unscaledNs; }
    float UnscaledDeltaTime() const { return unscaledDelta; }
    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale);
    // Frames begun so far; the first frame is 1.
    std::int64_t FrameCount() const { return frameCount; }

    // Begins a frame that lasts this long on the unscaled clock. Called by the world only.
    void BeginFrame(std::int64_t unscaledDeltaNs);

    // The local wall-clock date-time: the system's, unless a source was injected.
    DateTime Now() const;
    void SetNowSource(DateTimeSource source);
    // Now() becomes `start` plus the unscaled game time that passes from here on: a virtual wall clock.
    void UseVirtualNow(DateTime start);
    static DateTime SystemNow();

    // Now() of the current world's clock, or the system's when there is none.
    static DateTime LocalNow();
    // Set by the world that becomes current.
    static void SetCurrent(const Clock* clock);

    // Saturates at MaxNanoseconds (about 73 years), so that "wait forever" stays forever and a mark of
    // now plus any duration cannot overflow; NaN counts as zero.
    static std::int64_t SecondsToNanoseconds(double seconds);
    static constexpr std::int64_t MaxNanoseconds = INT64_MAX / 4;
    // Marks set from float seconds are reached this early, so that 0.3f s counts as three frames of 0.1f s.
    static constexpr std::int64_t ToleranceNanoseconds = 1000;
    // Whether game time has reached a mark.
    bool Reached(std::int64_t markNs) const { return timeNs + ToleranceNanoseconds >= markNs; }

private:
    std::int64_t timeNs = 0;
    std::int64_t unscaledNs = 0;
    float deltaTime = 0;
    float unscaledDelta = 0;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    DateTimeSource nowSource;
};

} // namespace Quillmere::Engine
