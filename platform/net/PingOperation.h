#pragma once
// One ICMP echo as its caller sees it: done or not, and the round-trip time (not positive on failure).

#include <atomic>
#include <string>

namespace Quillmere::Platform {

enum class PingFailure {
    None,
    InvalidAddress,
    NoSocket,
    SendFailed,
    TimedOut,
    TooManyPings,
    Cancelled,
};

const char* PingFailureName(PingFailure failure);

class PingOperation {
public:
    explicit PingOperation(std::string address);

    const std::string& Address() const { return address; }
    // True once the echo came back or the attempt failed. Any thread.
    bool IsDone() const { return done.load(); }
    // Milliseconds, at least 1 after a reply; -1 while running and after a failure.
    int Time() const { return time.load(); }
    PingFailure Failure() const { return failure.load(); }

    void Cancel() { cancelled.store(true); }
    bool IsCancelled() const { return cancelled.load(); }

    // For implementations.
    void Succeed(int milliseconds);
    void Fail(PingFailure reason);

private:
    std::string address;
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::atomic<int> time{-1};
    std::atomic<PingFailure> failure{PingFailure::None};
};

} // namespace Quillmere::Platform
