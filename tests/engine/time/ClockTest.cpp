#include "engine/scene/Application.h"
#include "engine/scene/FrameWake.h"
#include "engine/time/Clock.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

TEST(DateTimeTest, ArithmeticCarriesAcrossCalendarBoundaries) {
    using std::chrono::seconds;
    struct Case {
        DateTime start;
        Duration add;
        DateTime expected;
    };
    const Case cases[] = {
        {{2030, 1, 1, 12, 0, 0}, seconds(4), {2030, 1, 1, 12, 0, 4}},
        {{2023, 12, 31, 23, 59, 59}, seconds(1), {2024, 1, 1, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0}, std::chrono::hours(24), {2024, 2, 29, 12, 0, 0}},
        {{2024, 3, 1, 0, 0, 0}, seconds(-1), {2024, 2, 29, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.start + c.add, c.expected) << c.start.ToString();
        EXPECT_EQ(c.expected - c.start, c.add) << c.start.ToString();
    }
    EXPECT_LT((DateTime{2024, 1, 1}), (DateTime{2024, 1, 2}));
}

TEST(DateTimeTest, ValidityRejectsImpossibleDates) {
    EXPECT_TRUE((DateTime{2024, 2, 29, 23, 59, 59}).IsValid());
    EXPECT_FALSE((DateTime{2023, 2, 29}).IsValid());
    EXPECT_FALSE((DateTime{2024, 13, 1}).IsValid());
    EXPECT_FALSE((DateTime{2024, 1, 1, 24}).IsValid());
}

TEST(ClockTest, VirtualNowAdvancesWithFramesAndFrameDeltaIsExposed) {
    Testing::HeadlessWorld world(0.5f);
    world.GetClock().UseVirtualNow({2030, 1, 1, 12, 0, 0});
    world.StepFrames(4);
    EXPECT_EQ(Clock::LocalNow(), (DateTime{2030, 1, 1, 12, 0, 2}));
    EXPECT_FLOAT_EQ(world.GetClock().DeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(world.GetClock().Time(), 2.0);
    EXPECT_EQ(world->FrameCount(), 4);
}

// The real-clock loop: the first frame at once, then never faster than the cap (a sleep never ends early, so
// the lower bound is exact), and it ends on its frame count, on the caller's word, or on Quit.
TEST(ClockTest, RealClockLoopKeepsToTheCapAndStopsWhenTold) {
    Testing::HeadlessWorld world;
    Application::SetTargetFrameRate(60);
    FrameWake::Clear();
    EXPECT_EQ(world->RunRealTime(3), 3);
    EXPECT_EQ(world->FrameCount(), 3);
    EXPECT_GE(world.GetClock().UnscaledNanoseconds(), 2 * (1'000'000'000 / 60) - 3);

    Application::SetTargetFrameRate(0); // uncapped, so the rest takes no time
    EXPECT_EQ(world->RunRealTime(0, [&] { return world->FrameCount() < 10; }), 7);
    EXPECT_EQ(world->RunRealTime(5, [] { return false; }), 0);
    EXPECT_EQ(world->RunRealTime(0, [&] {
        if (world->FrameCount() == 12)
            Application::Quit(7);
        return true;
    }), 2);
    EXPECT_EQ(Application::ExitCode(), 7);
    EXPECT_EQ(world->RunRealTime(5), 0) << "a quit application runs no more frames";
}

} // namespace
} // namespace Quillmere::Engine
