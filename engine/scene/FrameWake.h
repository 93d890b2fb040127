#pragma once
// Lets any thread bring the real-time frame loop's next frame forward. Work handed to the main thread (a
// network reply on the transport's callback queue, an HTTP result on the platform's dispatcher) signals it, so
// that the loop, asleep until the frame cap's next tick, runs a frame at once and the work's callbacks run in
// it, on the main thread and in their queue's order. Without signals the loop keeps its cap, and an idle frame
// costs what a plain sleep did: one system call for the wait, none for the bookkeeping.

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Quillmere::Engine {

class FrameWake {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // Safe from any thread. A signal given while the loop is not waiting is kept for its next wait.
    static void Signal();

    // For the frame loop: waits until `deadline` or a signal, whichever comes first, and returns whether a
    // signal ended the wait. The signal is taken by the wait that sees it.
    static bool WaitUntil(TimePoint deadline);
    // Forgets a kept signal; the loop calls it as a frame starts, since that frame runs the queued work anyway.
    static void Clear() { signalled.store(0, std::memory_order_relaxed); }
    // Whether a signal is kept.
    static bool Pending() { return signalled.load(std::memory_order_acquire) != 0; }

private:
    // 1 while a signal is kept. On Linux the loop sleeps on this word itself (a futex).
    static inline std::atomic<std::uint32_t> signalled{0};
};

} // namespace Quillmere::Engine
