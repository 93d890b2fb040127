/*
 * Polls on the calling thread against a steady-clock deadline; the frame-stepping wait reuses the
 * plain one by making each frame part of its condition.
 */
#include "tests/support/Waiting.h"

#include <thread>

namespace Quillmere::TestSupport {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
    std::chrono::microseconds pollInterval) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The clock is read only after the condition fails, so a zero limit still asks once and a
        // condition met during the last sleep counts.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
}

bool StepUntil(Engine::Testing::HeadlessWorld& world, const std::function<bool()>& condition,
    std::chrono::milliseconds limit, std::chrono::microseconds pollInterval) {
    // Without this, a condition that already holds would still cost one frame.
    if (condition())
        return true;
    return WaitUntil(
        [&] {
            world.StepFrame();
            return condition();
        },
        limit, pollInterval);
}

} // namespace Quillmere::TestSupport
