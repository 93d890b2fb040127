#pragma once
// The server's notion of "now": wall-clock seconds, injectable so that timers can be tested without waiting.

#include <cstdint>

namespace Quillmere::Server {

// Seconds since the Unix epoch; every stored moment uses this unit.
using UnixSeconds = std::int64_t;

class Clock {
public:
    virtual ~Clock() = default;
    virtual UnixSeconds Now() const = 0;
};

} // namespace Quillmere::Server
