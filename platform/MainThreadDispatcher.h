#pragma once
// A queue of work handed from any thread to the main thread, run once per frame by the frame's owner. Posting
// signals FrameWake, so that a real-time frame loop runs the work's frame at once.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Quillmere::Platform {

class MainThreadDispatcher {
public:
    using Work = std::function<void()>;

    MainThreadDispatcher();

    // Safe from any thread, also from inside work that Drain() is running.
    void Post(Work work);

    // Runs the work posted before this call began, in order; work posted meanwhile waits for the next
    // frame so that a task that re-posts itself cannot stall the frame. Returns how many tasks ran.
    int Drain();

    // The thread that created the dispatcher (or last called Drain) counts as the main thread.
    bool IsMainThread() const;
    int PendingCount() const;

private:
    mutable std::mutex mutex;
    std::vector<Work> queue;
    std::thread::id mainThread;
};

} // namespace Quillmere::Platform
