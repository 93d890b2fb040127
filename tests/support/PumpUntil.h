#pragma once
// A bounded wait that runs the main thread's share of the work meanwhile: the dispatcher is drained on
// every pass, as the frame would do, until the condition holds or the limit passes.

#include "platform/MainThreadDispatcher.h"
#include "tests/support/Waiting.h"

namespace Quillmere::TestSupport {

inline bool PumpUntil(Platform::MainThreadDispatcher& dispatcher, const std::function<bool()>& condition,
    std::chrono::milliseconds limit = DefaultWaitLimit) {
    return WaitUntil(
        [&] {
            dispatcher.Drain();
            return condition();
        },
        limit);
}

} // namespace Quillmere::TestSupport
