/*
 * Converts calendar date-times to and from millisecond time points, and keeps a game clock whose
 * scaled and unscaled totals are whole nanoseconds. BeginFrame moves both totals forward, once per
 * frame. The virtual wall clock is computed from the unscaled total, so it keeps running while the
 * time scale is zero. LocalNow asks the clock last given to SetCurrent and falls back on the
 * system's time.
 */
#include "engine/time/Clock.h"


#include <cassert>
#include <cmath>
#include <ctime>
#include <fmt/format.h>

namespace Quillmere::Engine {

DateTime DateTime::FromTimePoint(LocalTimePoint point) {
    using namespace std::chrono;
    // Flooring, unlike truncation, puts times before 1970 on the right day: -1 ms becomes 31
    // December 1969, 23:59:59.999.
    auto days = floor<std::chrono::days>(point);
    year_month_day ymd{days};
    hh_mm_ss<Duration> time{point - days};
    DateTime result;
    result.Year = static_cast<int>(ymd.year());
    result.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    result.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    result.Hour = static_cast<int>(time.hours().count());
    result.Minute = static_cast<int>(time.minutes().count());
    result.Second = static_cast<int>(time.seconds().count());
    result.Millisecond = static_cast<int>(time.subseconds().count());
    return result;
}

LocalTimePoint DateTime::ToTimePoint() const {
    using namespace std::chrono;
    // Out-of-range months, days and times carry over, as calendar arithmetic expects.
    year_month ym = year{Year} / month{1} + months{Month - 1};
    // The month is normalised first and the day is then an offset from the first of that month:
    // year 2023, month 14, day 31 becomes 1 February 2024 plus 30 days, which is 2 March 2024.
    sys_days monthStart{ym / day{1}};
    return local_days{monthStart.time_since_epoch()} + std::chrono::days{Day - 1} + hours{Hour} + minutes{Minute} +
           seconds{Second} + milliseconds{Millisecond};
}

bool DateTime::IsValid() const {
    using namespace std::chrono;
    // Tested before the casts below, because chrono's month and day hold only small unsigned
    // values and a large or negative int could wrap into a valid one.
    if (Month < 1 || Month > 12 || Day < 1 || Day > 31)
        return false;
    year_month_day ymd{year{Year} / month{static_cast<unsigned>(Month)} / day{static_cast<unsigned>(Day)}};
    return ymd.ok() && Hour >= 0 && Hour < 24 && Minute >= 0 && Minute < 60 && Second >= 0 && Second < 60 &&
           Millisecond >= 0 && Millisecond < 1000;
}

std::string DateTime::ToString() const {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", Year, Month, Day, Hour, Minute, Second);
}

void Clock::SetTimeScale(float scale) {
    assert(scale >= 0 && "time does not run backwards");
    // Without assertions a negative scale acts as zero, which freezes game time while unscaled
    // time goes on.
    timeScale = scale < 0 ? 0 : scale;
}

void Clock::BeginFrame(std::int64_t unscaledDeltaNs) {
    if (unscaledDeltaNs < 0)
        unscaledDeltaNs = 0;
    // DeltaTime is derived from this rounded value, so it matches what timeNs gains: 16,666,667 ns
    // at scale 0.5 gives 8,333,334 ns.
    auto scaled = static_cast<std::int64_t>(std::llround(static_cast<double>(unscaledDeltaNs) * timeScale));
    ++frameCount;
    unscaledNs += unscaledDeltaNs;
    timeNs += scaled;
    unscaledDelta = static_cast<float>(static_cast<double>(unscaledDeltaNs) * 1e-9);
    deltaTime = static_cast<float>(static_cast<double>(scaled) * 1e-9);
}

DateTime Clock::Now() const { return nowSource ? nowSource() : SystemNow(); }

void Clock::SetNowSource(DateTimeSource source) { nowSource = std::move(source); }

void Clock::UseVirtualNow(DateTime start) {
    // Time already elapsed is subtracted: with an origin of 2 s and an unscaled total of 3.5 s,
    // the source returns start plus 1500 ms. It captures this, so a copied clock would still read
    // the original's total.
    const std::int64_t origin = unscaledNs;
    nowSource = [this, start, origin] {
        return start + std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(unscaledNs - origin));
    };
}

DateTime Clock::SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime result;
    result.Year = local.tm_year + 1900;
    result.Month = local.tm_mon + 1;
    result.Day = local.tm_mday;
    result.Hour = local.tm_hour;
    result.Minute = local.tm_min;
    result.Second = local.tm_sec < 60 ? local.tm_sec : 59; // a leap second is not a valid time of day here
    result.Millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return result;
}

namespace {
// Borrowed, not owned: LocalNow dereferences it, so the clock must stay alive until SetCurrent
// replaces it.
const Clock* currentClock = nullptr;
}

void Clock::SetCurrent(const Clock* clock) { currentClock = clock; }

DateTime Clock::LocalNow() { return currentClock ? currentClock->Now() : SystemNow(); }

std::int64_t Clock::SecondsToNanoseconds(double seconds) {
    if (std::isnan(seconds))
        return 0;
    const double ns = seconds * 1e9;
    // Limits are tested in double, before llround, whose result is unspecified when the value does
    // not fit. Infinities end here too.
    if (ns >= static_cast<double>(MaxNanoseconds))
        return MaxNanoseconds;
    if (ns <= -static_cast<double>(MaxNanoseconds))
        return -MaxNanoseconds;
    return static_cast<std::int64_t>(std::llround(ns));
}

} // namespace Quillmere::Engine
