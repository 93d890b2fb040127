/*
 * Checks how coroutines owned by a component run against the frame loop: when their waits resume,
 * what stops them, and where their exceptions go. A routine runs at once up to its first wait, and
 * from then on it moves only when the test steps the world. The expected frame numbers are
 * therefore exact, at 60 frames per second unless a test changes the frame delta or the time
 * scale. Routines report back through pointers to the test's locals, which the test reads between
 * steps.
 */
#include "tests/engine/EngineTestSupport.h"
#include "engine/scene/Node.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/testing/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;

// Adds nothing to Component: routines and delayed calls need an owner, and this is the smallest
// one.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() { host = world.Root().CreateChild("Host")->AddComponent<Host>(); }

    // Steps frames until `done` is set (at most `limit`); returns the frame it was set in, or -1.
    std::int64_t FrameWhen(const bool& done, int limit = 600) {
        // The flag is taken by reference because a routine sets it during StepFrame. A flag
        // already set steps no frame.
        for (int i = 0; i < limit && !done; ++i)
            world.StepFrame();
        // This is the world's frame number, not the count of frames stepped here, so a wait begun
        // at frame 10 shows up in the result.
        return done ? world->FrameCount() : -1;
    }

    HeadlessWorld world;
    Host* host = nullptr;
};

// The function is taken by value, so the coroutine keeps its own copy while it is suspended. The
// flag is only pointed to and has to outlive the routine.
Routine WaitThen(std::function<Routine()> wait, bool* done) {
    co_await wait();
    *done = true;
}

// These wrappers give the different waits one type, Routine, so that a single table can hold them.
Routine Seconds(float s) { co_await WaitSeconds(s); }
Routine Millis(int ms) { co_await WaitMilliseconds(ms); }
Routine Frames(int n) {
    for (int i = 0; i < n; ++i)
        co_await NextFrame();
}

struct WaitCase {
    const char* name;
    std::function<Routine()> wait;
    std::int64_t resumeFrame; // started between frames 0 and 1, at 60 frames per second
};

// A wait ends on a frame and never between two: 1500 ms is 90 frames, while 1 ms is over before
// the first frame and resumes there.
TEST_F(RoutineTest, WaitsResumeOnTheFirstFrameAtOrAfterTheirMark) {
    const std::vector<WaitCase> cases = {
        {"one second", [] { return Seconds(1.0f); }, 60},
        {"half a second", [] { return Seconds(0.5f); }, 30},
        {"zero seconds still waits a frame", [] { return Seconds(0.0f); }, 1},
        {"negative seconds still waits a frame", [] { return Seconds(-3.0f); }, 1},
        {"1500 ms", [] { return Millis(1500); }, 90},
        {"1 ms", [] { return Millis(1); }, 1},
        {"next frame", [] { return Frames(1); }, 1},
        {"three frames", [] { return Frames(3); }, 3},
        // Out-of-range waits: forever means forever (600 frames is the loop's limit), nonsense means none.
        {"infinite seconds", [] { return Seconds(std::numeric_limits<float>::infinity()); }, 600},
        {"more seconds than the clock can count", [] { return Seconds(1e12f); }, 600},
        {"NaN seconds waits a frame", [] { return Seconds(std::numeric_limits<float>::quiet_NaN()); }, 1},
    };
    for (const auto& c : cases) {
        // A new world for each case starts the frame count at 0 and leaves behind any routine that
        // never finished.
        HeadlessWorld fresh;
        auto* owner = fresh.Root().CreateChild("Host")->AddComponent<Host>();
        bool done = false;
        owner->StartRoutine(WaitThen(c.wait, &done));
        EXPECT_FALSE(done) << c.name;
        int frames = 0;
        // The waits without end leave this loop through the limit, which is why their expected
        // frame is 600.
        while (!done && frames < 600) {
            fresh.StepFrame();
            ++frames;
        }
        EXPECT_EQ(fresh->FrameCount(), c.resumeFrame) << c.name;
    }
}

TEST_F(RoutineTest, OneSecondWaitStartedMidFrameCountsFromThatFrame) {
    world.StepFrames(10);
    bool done = false;
    host->StartRoutine(WaitThen([] { return Seconds(1.0f); }, &done));
    EXPECT_EQ(FrameWhen(done), 70);
}

TEST_F(RoutineTest, StartRunsTheRoutineUpToItsFirstWait) {
    int steps = 0;
    // The lambda captures nothing. Parameters are copied into the coroutine's frame, while
    // captures stay in the lambda object and would be lost if it went away before the routine
    // resumed.
    auto routine = [](int* count) -> Routine {
        ++*count;
        co_await NextFrame();
        ++*count;
    };
    RoutineHandle handle = host->StartRoutine(routine(&steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(handle.IsRunning());
    world.StepFrame();
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(handle.IsRunning());
}

// Never returns by itself, so a count that stands still means that something stopped the routine.
Routine Ticker(int* ticks) {
    for (;;) {
        co_await WaitSeconds(1.0f);
        ++*ticks;
    }
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndActivationDoesNotRestartThem) {
    int ticks = 0;
    host->StartRoutine(Ticker(&ticks));
    world.StepSeconds(2.0);
    EXPECT_EQ(ticks, 2);
    host->GetNode()->SetActive(false);
    world.StepSeconds(3.0);
    host->GetNode()->SetActive(true);
    // Had the routine been paused and not stopped, these three seconds would add ticks to the two
    // from before.
    world.StepSeconds(3.0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, DestroyStopsRoutines) {
    int ticks = 0;
    host->StartRoutine(Ticker(&ticks));
    world.StepSeconds(1.0);
    Node::Destroy(host->GetNode());
    world.StepSeconds(3.0);
    EXPECT_EQ(ticks, 1);
    // The routine has left the scheduler too, and is not merely kept there idle.
    EXPECT_EQ(world->GetRoutines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartOnAnInactiveComponentIsRefused) {
    Testing::LogCapture log;
    host->GetNode()->SetActive(false);
    int ticks = 0;
    RoutineHandle handle = host->StartRoutine(Ticker(&ticks));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(log.Mentions("is not active"));
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
    int a = 0, b = 0;
    RoutineHandle first = host->StartRoutine(Ticker(&a));
    host->StartRoutine(Ticker(&b));
    world.StepSeconds(1.0);
    // Both have ticked once by now. Two more seconds take only b on, to 3.
    host->StopRoutine(first);
    world.StepSeconds(2.0);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    host->StopAllRoutines();
    world.StepSeconds(2.0);
    EXPECT_EQ(b, 3);
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrameFromTheNextOne) {
    bool gate = true;
    int checks = 0;
    bool done = false;
    auto routine = [](bool* g, int* c, bool* d) -> Routine {
        // The condition keeps its own copies of the two pointers, so the test can change the gate
        // between frames and the next check sees it.
        co_await WaitUntil([g, c] {
            ++*c;
            return *g;
        });
        *d = true;
    };
    host->StartRoutine(routine(&gate, &checks, &done));
    EXPECT_EQ(checks, 0) << "a true condition still waits for the next frame";
    world.StepFrame();
    EXPECT_TRUE(done);

    gate = false;
    done = false;
    checks = 0;
    host->StartRoutine(routine(&gate, &checks, &done));
    world.StepFrames(5);
    EXPECT_FALSE(done);
    // Five frames give five checks: one in each frame, and none at the start.
    EXPECT_EQ(checks, 5);
    gate = true;
    world.StepFrame();
    EXPECT_TRUE(done);
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner start");
    co_await WaitSeconds(0.5f);
    log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer start");
    co_await Inner(log);
    log->push_back("outer after inner");
    co_await Inner(log);
    log->push_back("outer end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItInPlace) {
    std::vector<std::string> log;
    host->StartRoutine(Outer(&log));
    EXPECT_THAT(log, ::testing::ElementsAre("outer start", "inner start"));
    // Half a second is 30 frames. In that one frame the inner routine ends, the outer one goes on,
    // and the second inner one starts and begins its own wait, which ends at frame 60.
    world.StepFrames(30);
    EXPECT_THAT(log, ::testing::ElementsAre("outer start", "inner start", "inner end", "outer after inner", "inner start"));
    world.StepFrames(30);
    EXPECT_EQ(log.back(), "outer end");
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutineToEnd) {
    bool first = false, second = false;
    RoutineHandle waited = host->StartRoutine(WaitThen([] { return Seconds(1.0f); }, &first));
    auto follower = [](RoutineHandle other, bool* done) -> Routine {
        co_await other;
        *done = true;
    };
    host->StartRoutine(follower(waited, &second));
    // The awaited routine ends at frame 60, so one frame earlier the follower must still be
    // waiting.
    world.StepFrames(59);
    EXPECT_FALSE(second);
    // One frame ends the awaited routine, and the other leaves room for the follower to resume a
    // frame later.
    world.StepFrames(2);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

Routine Thrower(bool* before, bool* after) {
    *before = true;
    // Waiting first makes the exception come up while the scheduler resumes the routine in a later
    // frame, not inside StartRoutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
    *after = true;
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEndsAlone) {
    Testing::LogCapture log;
    bool before = false, after = false;
    int ticks = 0;
    host->StartRoutine(Thrower(&before, &after));
    host->StartRoutine(Ticker(&ticks));
    // The exception must not escape from this call, and the ticker, which shares the owner, still
    // gets both its ticks.
    world.StepSeconds(2.0);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    EXPECT_EQ(ticks, 2);
    EXPECT_TRUE(log.Mentions("Routine ended by an exception: boom", Log::Level::Error));
}

TEST_F(RoutineTest, NestedExceptionCanBeCaughtByTheAwaitingRoutine) {
    bool caught = false;
    auto catcher = [](bool* flag) -> Routine {
        bool b = false, a = false;
        try {
            // The exception of the inner routine comes out of this co_await, so an ordinary try
            // block catches it. The two flags live in the catcher's frame, which lasts as long as
            // the inner routine needs them.
            co_await Thrower(&b, &a);
        } catch (const std::runtime_error&) {
            *flag = true;
        }
    };
    host->StartRoutine(catcher(&caught));
    world.StepFrames(2);
    EXPECT_TRUE(caught);
}

TEST_F(RoutineTest, RoutineThatDisablesItsOwnerStopsSafely) {
    int after = 0;
    auto selfStop = [](Component* owner, int* count) -> Routine {
        co_await NextFrame();
        // This stops the routine while it is itself running. Its frame has to survive until the
        // next co_await, since the count is still raised after this line.
        owner->GetNode()->SetActive(false);
        ++*count;
        co_await NextFrame();
        ++*count;
    };
    host->StartRoutine(selfStop(host, &after));
    world.StepFrames(3);
    EXPECT_EQ(after, 1) << "the step that stopped it finishes; nothing after its next wait runs";
}

TEST_F(RoutineTest, InvokeRunsOnceAfterItsDelayUnlessCancelled) {
    // With frames of 0.1 s, a delay of 0.3 s is due on the third frame: two frames bring no call
    // and one more brings it.
    world.SetFrameDelta(0.1f);
    int calls = 0;
    host->Invoke("Hint", 0.3f, [&] { ++calls; });
    EXPECT_TRUE(host->IsInvoking("Hint"));
    world.StepFrames(2);
    EXPECT_EQ(calls, 0);
    world.StepFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(host->IsInvoking("Hint"));
    world.StepFrames(5);
    EXPECT_EQ(calls, 1);

    host->Invoke("Hint", 0.2f, [&] { ++calls; });
    host->Invoke("Other", 0.2f, [&] { calls += 10; });
    // Cancelling goes by name and leaves the other call pending. The total is 11: 1 from the first
    // part and 10 from "Other".
    host->CancelInvoke("Hint");
    EXPECT_FALSE(host->IsInvoking("Hint"));
    EXPECT_TRUE(host->IsInvoking("Other"));
    world.StepFrames(3);
    EXPECT_EQ(calls, 11);
}

TEST_F(RoutineTest, InvokeSurvivesDeactivationButNotDestruction) {
    int calls = 0;
    host->Invoke("Step", 0.1f, [&] { ++calls; });
    // Unlike a routine, a delayed call goes on while its owner is inactive, and only destroying
    // the node drops it.
    host->GetNode()->SetActive(false);
    world.StepSeconds(0.2);
    EXPECT_EQ(calls, 1);
    host->Invoke("Step", 0.1f, [&] { ++calls; });
    Node::Destroy(host->GetNode());
    world.StepSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, WaitsFollowScaledGameTime) {
    bool done = false;
    world.GetClock().SetTimeScale(0.5f);
    host->StartRoutine(WaitThen([] { return Seconds(1.0f); }, &done));
    // At half speed each frame adds 1/120 s of game time, so one second takes 120 frames.
    EXPECT_EQ(FrameWhen(done), 120);
}

} // namespace
} // namespace Quillmere::Engine
