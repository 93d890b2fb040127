#include "platform/MainThreadDispatcher.h"

#include "engine/scene/FrameWake.h"
#include "engine/support/Log.h"

#include <exception>
#include <string>

namespace Quillmere::Platform {

MainThreadDispatcher::MainThreadDispatcher() : mainThread(std::this_thread::get_id()) {}

void MainThreadDispatcher::Post(Work work) {
    if (!work)
        return;
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(work));
    }
    // The frame loop runs its next frame at once instead of at the frame cap's next tick.
    Engine::FrameWake::Signal();
}

int MainThreadDispatcher::Drain() {
    std::vector<Work> batch;
    {
        std::lock_guard lock(mutex);
        mainThread = std::this_thread::get_id();
        batch.swap(queue);
    }
    int ran = 0;
    for (Work& work : batch) {
        // A fault in one handed-back result must not take the frame loop down with it.
        try {
            work();
        } catch (const std::exception& failure) {
            Log::Error(std::string("Main-thread task failed: ") + failure.what());
        } catch (...) {
            Log::Error("Main-thread task failed with an unknown exception");
        }
        ++ran;
    }
    return ran;
}

bool MainThreadDispatcher::IsMainThread() const {
    std::lock_guard lock(mutex);
    return std::this_thread::get_id() == mainThread;
}

int MainThreadDispatcher::PendingCount() const {
    std::lock_guard lock(mutex);
    return static_cast<int>(queue.size());
}

} // namespace Quillmere::Platform
