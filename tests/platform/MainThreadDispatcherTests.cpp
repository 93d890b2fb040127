/*
 * Checks the queue that carries work from any thread to the main one. Post stores a task and wakes
 * the frame loop; Drain runs what was queued when it began, in posting order, and returns how many
 * tasks it ran. The tests create the dispatcher and drain it on the same thread, which therefore
 * counts as the main thread.
 */
#include "platform/MainThreadDispatcher.h"

#include "engine/scene/FrameWake.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace Quillmere::Platform {
namespace {

TEST(MainThreadDispatcherTest, RunsWorkInPostedOrderOnlyWhenDrained) {
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        dispatcher.Post([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(dispatcher.Drain(), 3);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(dispatcher.Drain(), 0);
}

TEST(MainThreadDispatcherTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    MainThreadDispatcher dispatcher;
    int runs = 0;
    // The task posts itself again through a reference to its own variable. If Drain ran until the
    // queue was empty, it would never return here.
    std::function<void()> again = [&] {
        ++runs;
        dispatcher.Post(again);
    };
    dispatcher.Post(again);
    EXPECT_EQ(dispatcher.Drain(), 1);
    EXPECT_EQ(dispatcher.Drain(), 1);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(dispatcher.PendingCount(), 1);
}

TEST(MainThreadDispatcherTest, WorkFromManyThreadsAllArrivesOnTheDrainingThread) {
    MainThreadDispatcher dispatcher;
    std::vector<std::thread> threads;
    // Plain variables are enough: the threads only post, and the tasks that touch these run later,
    // in the drain. 8 threads times 100 tasks give the 800 expected.
    int ran = 0;
    bool allOnMain = true;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i)
                dispatcher.Post([&] {
                    ++ran;
                    allOnMain = allOnMain && dispatcher.IsMainThread();
                });
        });
    for (auto& thread : threads)
        thread.join();
    dispatcher.Drain();
    EXPECT_EQ(ran, 800);
    EXPECT_TRUE(allOnMain);
}

TEST(MainThreadDispatcherTest, PostingFromABackgroundThreadWakesTheFrameLoop) {
    MainThreadDispatcher dispatcher;
    // The wake flag is shared by the whole process, and earlier posts may have left it set.
    Engine::FrameWake::Clear();
    std::thread([&] { dispatcher.Post([] {}); }).join();
    EXPECT_TRUE(Engine::FrameWake::Pending()) << "the result would wait for the frame cap's next tick";
    Engine::FrameWake::Clear();
    // An empty function is ignored: it neither wakes the loop nor enters the queue, so the drain
    // below finds just the first task.
    dispatcher.Post(nullptr);
    EXPECT_FALSE(Engine::FrameWake::Pending()) << "nothing was posted";
    EXPECT_EQ(dispatcher.Drain(), 1);
}

TEST(MainThreadDispatcherTest, AFailingTaskDoesNotStopTheOthers) {
    MainThreadDispatcher dispatcher;
    bool later = false;
    dispatcher.Post([] { throw std::runtime_error("broken result handler"); });
    dispatcher.Post([&] { later = true; });
    // The task that throws is counted as well, and its exception does not leave Drain.
    EXPECT_EQ(dispatcher.Drain(), 2);
    EXPECT_TRUE(later);
}

} // namespace
} // namespace Quillmere::Platform
