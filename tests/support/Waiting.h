#pragma once
// Bounded waits for tests: each returns whether its condition came to hold before the real-time limit,
// so that no test waits for ever on something that never happens.

#include "engine/testing/HeadlessWorld.h"

#include <chrono>
#include <functional>

namespace Quillmere::TestSupport {

inline constexpr std::chrono::milliseconds DefaultWaitLimit{10000};
inline constexpr std::chrono::microseconds DefaultPollInterval{1000};

// Polls a condition that has no notification of its own, until it holds or the limit passes. The
// condition may do a pass of work itself (drain a queue, update a proxy) before it answers.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = DefaultWaitLimit,
    std::chrono::microseconds pollInterval = DefaultPollInterval);

// Steps frames of `world` while real time passes (for work that finishes on other threads), until the
// condition holds or the limit passes. The condition is asked before the first frame and after each one.
bool StepUntil(Engine::Testing::HeadlessWorld& world, const std::function<bool()>& condition,
    std::chrono::milliseconds limit = DefaultWaitLimit, std::chrono::microseconds pollInterval = DefaultPollInterval);

} // namespace Quillmere::TestSupport
