#include "engine/scene/FrameWake.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#else
#include <condition_variable>
#include <mutex>
#endif

namespace Quillmere::Engine {

#if defined(__linux__)

namespace {

// Sleeps while the word still holds `expected`, at most until `deadline` on the monotonic clock, which is the
// clock of steady_clock; any wake-up (a signal, a time-out, an interruption) returns to the caller's checks.
void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t expected, FrameWake::TimePoint deadline) {
    const auto since = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec until{};
    until.tv_sec = static_cast<time_t>(seconds.count());
    until.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG, expected,
        &until, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void FutexWakeOne(std::atomic<std::uint32_t>& word) {
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE | FUTEX_PRIVATE_FLAG, 1, nullptr,
        nullptr, 0);
}

} // namespace

void FrameWake::Signal() {
    // Only the first signal since the loop last looked needs to wake it.
    if (signalled.exchange(1, std::memory_order_acq_rel) == 0)
        FutexWakeOne(signalled);
}

bool FrameWake::WaitUntil(TimePoint deadline) {
    for (;;) {
        if (signalled.exchange(0, std::memory_order_acq_rel) != 0)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        FutexWait(signalled, 0, deadline);
    }
}

#else

namespace {

std::mutex& WakeMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::condition_variable& Woken() {
    static auto* woken = new std::condition_variable;
    return *woken;
}

} // namespace

void FrameWake::Signal() {
    {
        std::lock_guard lock(WakeMutex());
        if (signalled.exchange(1, std::memory_order_acq_rel) != 0)
            return;
    }
    Woken().notify_one();
}

bool FrameWake::WaitUntil(TimePoint deadline) {
    std::unique_lock lock(WakeMutex());
    Woken().wait_until(lock, deadline, [] { return signalled.load(std::memory_order_acquire) != 0; });
    return signalled.exchange(0, std::memory_order_acq_rel) != 0;
}

#endif

} // namespace Quillmere::Engine
