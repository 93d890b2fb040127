/*
 * Settles the result of one echo and names the failure reasons. Succeed and Fail write the time
 * and the reason first and the done flag last, so a thread that sees the flag set also reads the
 * result that belongs to it.
 */
#include "platform/net/PingOperation.h"

#include <algorithm>

namespace Quillmere::Platform {

const char* PingFailureName(PingFailure failure) {
    switch (failure) {
    case PingFailure::None: return "None";
    case PingFailure::InvalidAddress: return "InvalidAddress";
    case PingFailure::NoSocket: return "NoSocket";
    case PingFailure::SendFailed: return "SendFailed";
    case PingFailure::TimedOut: return "TimedOut";
    case PingFailure::TooManyPings: return "TooManyPings";
    case PingFailure::Cancelled: return "Cancelled";
    }
    // Reached only by a value outside the enumeration.
    return "Unknown";
}

PingOperation::PingOperation(std::string target) : address(std::move(target)) {}

void PingOperation::Succeed(int milliseconds) {
    // Callers read a positive time as success, so even a sub-millisecond echo reports 1.
    time.store(std::max(1, milliseconds));
    failure.store(PingFailure::None);
    done.store(true);
}

void PingOperation::Fail(PingFailure reason) {
    time.store(-1);
    failure.store(reason);
    done.store(true);
}

} // namespace Quillmere::Platform
