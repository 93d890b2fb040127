#pragma once
// A headless world whose local wall clock is virtual and starts at a known moment, with the log captured.

#include "engine/time/Clock.h"
#include "engine/support/Log.h"
#include "engine/testing/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace Quillmere::Engine {

// Readable failure messages for date-times.
inline void PrintTo(const DateTime& value, std::ostream* out) {
    *out << value.ToString() << "." << value.Millisecond;
}

} // namespace Quillmere::Engine

namespace Quillmere::Account::Testing {

inline Engine::DateTime At(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
    Engine::DateTime value;
    value.Year = year;
    value.Month = month;
    value.Day = day;
    value.Hour = hour;
    value.Minute = minute;
    value.Second = second;
    value.Millisecond = millisecond;
    return value;
}

inline const Engine::DateTime Start = At(2030, 1, 1, 12, 0, 5);

class TimeTest : public ::testing::Test {
protected:
    TimeTest() {
        world.GetClock().UseVirtualNow(Start);
    }

    Engine::DateTime Now() { return world.GetClock().Now(); }
    std::vector<std::string> Warnings() const { return log.Lines(Log::Level::Warning); }

    TestSupport::LogCapture log;
    Engine::Testing::HeadlessWorld world{0.25f};
};

} // namespace Quillmere::Account::Testing
