// The stopwatch counting whole seconds on the virtual clock and keeping them under its preference key.

#include "client/account/time/StopWatch.h"
#include "engine/support/Preferences.h"
#include "tests/client/account/time/TimeFixture.h"

namespace Quillmere::Account::Testing {
namespace {

constexpr const char* Key = "stopwatch_test_seconds";

// Preferences are wiped before and after each test, because the stopwatch's stored seconds would
// otherwise be picked up by the next one.
class StopWatchTest : public TimeTest {
protected:
    StopWatchTest() {
        Engine::Preferences::Shared().DeleteAll();
        stopWatch = world.Root().CreateChild("StopWatch")->AddComponent<StopWatch>();
    }
    ~StopWatchTest() override { Engine::Preferences::Shared().DeleteAll(); }

    // The -1 default tells a key that was never written from a stored zero.
    int Stored() const { return Engine::Preferences::Shared().GetInt(Key, -1); }

    StopWatch* stopWatch = nullptr;
};

// Starting from 5, one second stores 6 and two more store 8.
TEST_F(StopWatchTest, ContinuesFromTheStoredSecondsAndStoresEachNewOne) {
    Engine::Preferences::Shared().SetInt(Key, 5);
    stopWatch->Initialize(Key);
    EXPECT_EQ(stopWatch->TotalElapsedSeconds(), 5);
    world.StepSeconds(1);
    EXPECT_EQ(Stored(), 6);
    world.StepSeconds(2);
    EXPECT_EQ(stopWatch->TotalElapsedSeconds(), 8);
    EXPECT_EQ(Stored(), 8);
}

TEST_F(StopWatchTest, StartsFromZeroWithoutAStoredValue) {
    stopWatch->Initialize(Key);
    EXPECT_EQ(stopWatch->TotalElapsedSeconds(), 0);
    // Initialize itself writes nothing; the first store comes with the first counted second.
    EXPECT_EQ(Stored(), -1);
    world.StepSeconds(1);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(StopWatchTest, StoppingKeepsTheStoredSecondsForTheNextStopWatch) {
    stopWatch->Initialize(Key);
    world.StepSeconds(3);
    stopWatch->StopStopWatch();
    world.StepSeconds(5);
    EXPECT_EQ(stopWatch->TotalElapsedSeconds(), 3);
    EXPECT_EQ(Stored(), 3);

    // A new stopwatch on the same key picks up the stored 3 and adds its own 2; the 5 seconds
    // after the stop are not counted.
    auto* next = world.Root().CreateChild("NextStopWatch")->AddComponent<StopWatch>();
    next->Initialize(Key);
    world.StepSeconds(2);
    EXPECT_EQ(next->TotalElapsedSeconds(), 5);
    EXPECT_EQ(Stored(), 5);
}

// The second Initialize has to replace the running count. Two counts side by side would add the
// last 3 seconds twice and end at 8 instead of 5.
TEST_F(StopWatchTest, ASecondInitializeDoesNotCountTwice) {
    stopWatch->Initialize(Key);
    world.StepSeconds(2);
    stopWatch->Initialize(Key);
    world.StepSeconds(3);
    EXPECT_EQ(stopWatch->TotalElapsedSeconds(), 5);
    EXPECT_EQ(Stored(), 5);
}

// Deactivating the node ends the counting, so the stored value stays at 2 through the 4 hidden
// seconds.
TEST_F(StopWatchTest, AHiddenStopWatchStopsCounting) {
    stopWatch->Initialize(Key);
    world.StepSeconds(2);
    stopWatch->GetNode()->SetActive(false);
    world.StepSeconds(4);
    EXPECT_EQ(Stored(), 2);
}

} // namespace
} // namespace Quillmere::Account::Testing
