#include "engine/scene/Application.h"
#include "engine/scene/FrameWake.h"
#include "engine/scene/Screens.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Quillmere::Engine {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The real-clock loop at a slow cap, so that a frame brought forward by a signal is told apart from one at the
// cap's tick by hundreds of milliseconds rather than by a scheduler's whim.
class FrameWakeLoop : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetTargetFrameRate(2); // ticks 500 ms apart
        FrameWake::Clear();
    }
    void TearDown() override {
        Application::SetTargetFrameRate(60);
        FrameWake::Clear();
    }
    Testing::HeadlessWorld world;
};

TEST_F(FrameWakeLoop, ASignalFromAnotherThreadRunsTheNextFrameAtOnce) {
    std::thread network([] {
        std::this_thread::sleep_for(30ms);
        FrameWake::Signal();
    });
    const auto started = SteadyClock::now();
    EXPECT_EQ(world->RunRealTime(2), 2);
    const auto took = SteadyClock::now() - started;
    network.join();
    EXPECT_LT(took, 350ms) << "the second frame waited for the cap's tick instead of the signal";
}

TEST_F(FrameWakeLoop, ASignalGivenDuringAFrameIsKeptForTheNextWait) {
    // Signalled while the loop does not wait (the work arrived after the frame's queues were drained): the
    // next wait must not sleep through it.
    const auto started = SteadyClock::now();
    EXPECT_EQ(world->RunRealTime(2, [&] {
        if (world->FrameCount() == 1)
            FrameWake::Signal();
        return true;
    }), 2);
    EXPECT_LT(SteadyClock::now() - started, 350ms);
}

TEST_F(FrameWakeLoop, AFloodOfSignalsRunsAtMostTheBoundedExtraFramesPerTick) {
    std::atomic<bool> flooding{true};
    std::thread network([&] {
        while (flooding) {
            FrameWake::Signal();
            std::this_thread::sleep_for(1ms);
        }
    });
    const auto started = SteadyClock::now();
    const std::int64_t ran = world->RunRealTime(0, [&] { return SteadyClock::now() - started < 700ms; });
    const auto took = SteadyClock::now() - started;
    flooding = false;
    network.join();
    // Each tick period that began holds its frame and at most the bounded woken ones; a signal a millisecond
    // would otherwise run hundreds of frames.
    const auto periods = took / 500ms + 1;
    EXPECT_GT(ran, periods) << "signals brought no frame forward";
    EXPECT_LE(ran, periods * (1 + World::MaxWokenFramesPerTick));
}

TEST_F(FrameWakeLoop, WithoutSignalsTheLoopKeepsToTheCap) {
    const auto started = SteadyClock::now();
    EXPECT_EQ(world->RunRealTime(2), 2);
    EXPECT_GE(SteadyClock::now() - started, 490ms);
}

class Host : public Component {};

Routine WaitThenStamp(float seconds, SteadyClock::time_point* stamp) {
    co_await WaitSeconds(seconds);
    *stamp = SteadyClock::now();
}

Routine WaitForever(float seconds, int* waits) {
    for (;;) {
        co_await WaitSeconds(seconds);
        ++*waits;
    }
}

TEST_F(FrameWakeLoop, ARoutinesTimedWaitEndsWhenDueRatherThanAtTheNextTick) {
    Host* host = world.Root().CreateChild("Host")->AddComponent<Host>();
    SteadyClock::time_point resumed{};
    const auto started = SteadyClock::now();
    host->StartRoutine(WaitThenStamp(0.3f, &resumed));
    world->RunRealTime(0, [&] { return resumed == SteadyClock::time_point{} && SteadyClock::now() - started < 2s; });
    ASSERT_NE(resumed, SteadyClock::time_point{});
    EXPECT_GE(resumed - started, 300ms);
    EXPECT_LT(resumed - started, 450ms) << "the wait ended at the cap's tick (500 ms)";
}

TEST_F(FrameWakeLoop, ShortTimedWaitsDoNotRaiseTheFrameRateBeyondTwiceTheCap) {
    Host* host = world.Root().CreateChild("Host")->AddComponent<Host>();
    int waits = 0;
    host->StartRoutine(WaitForever(0.01f, &waits));
    const auto started = SteadyClock::now();
    const std::int64_t ran = world->RunRealTime(0, [&] { return SteadyClock::now() - started < 1100ms; });
    const auto periods = (SteadyClock::now() - started) / 250ms + 1;
    EXPECT_GT(waits, 2);
    EXPECT_LE(ran, periods) << "a frame came sooner than half a period after the last";
}

TEST(FrameWakeTest, ASwitchOfScreensAsksForTheNewScreensFirstFrameAtOnce) {
    Testing::HeadlessWorld world;
    Screens::Register("Next", [](Node& root) { root.CreateChild("Panel"); });
    world.StepFrames(1);
    FrameWake::Clear();
    world.StepFrames(1);
    EXPECT_FALSE(FrameWake::Pending()) << "a frame without a switch asked for another";
    Screens::Load("Next");
    world.StepFrames(1);
    EXPECT_TRUE(FrameWake::Pending());
    FrameWake::Clear();
}

} // namespace
} // namespace Quillmere::Engine
