/*
 * Gives the system clock's time in whole seconds since the Unix epoch; it can jump when the clock
 * is set.
 */
#pragma once
// The process's real wall clock.

#include "server/Clock.h"

#include <chrono>

namespace Quillmere::Server {

class SystemClock final : public Clock {
public:
    UnixSeconds Now() const override {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace Quillmere::Server
