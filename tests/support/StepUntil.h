#pragma once
// A bounded wait for tests that run a whole world against real sockets: the dispatcher is drained and one
// frame stepped, a millisecond of real time apart, until the condition holds or `frames` have passed.

#include "platform/MainThreadDispatcher.h"

#include <chrono>
#include <functional>
#include <thread>

namespace Quillmere::TestSupport {

template <class SteppedWorld>
bool StepUntil(Platform::MainThreadDispatcher& dispatcher, SteppedWorld& world, const std::function<bool()>& done,
    int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        dispatcher.Drain();
        world.StepFrame();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace Quillmere::TestSupport
