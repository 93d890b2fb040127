#include "engine/scene/FrameWake.h"

namespace Quillmere::Engine {

FrameWake& FrameWake::Shared() {
    // Never destroyed: network threads may still signal while static objects are torn down at exit.
    static FrameWake* const shared = new FrameWake;
    return *shared;
}

void FrameWake::Signal() {
    FrameWake& wake = Shared();
    {
        std::lock_guard lock(wake.mutex);
        if (wake.signalled)
            return;
        wake.signalled = true;
    }
    wake.woken.notify_one();
}

bool FrameWake::WaitUntil(TimePoint deadline) {
    FrameWake& wake = Shared();
    std::unique_lock lock(wake.mutex);
    const bool signalled = wake.woken.wait_until(lock, deadline, [&] { return wake.signalled; });
    wake.signalled = false;
    return signalled;
}

void FrameWake::Clear() {
    FrameWake& wake = Shared();
    std::lock_guard lock(wake.mutex);
    wake.signalled = false;
}

bool FrameWake::Pending() {
    FrameWake& wake = Shared();
    std::lock_guard lock(wake.mutex);
    return wake.signalled;
}

} // namespace Quillmere::Engine
