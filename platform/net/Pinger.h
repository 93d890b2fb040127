#pragma once
// ICMP echo ("ping") to a numeric IPv4 or IPv6 address, run outside the main thread.

#include "platform/net/PingOperation.h"

#include <memory>
#include <string>

namespace Quillmere::Platform {

class Pinger {
public:
    virtual ~Pinger() = default;
    // Never blocks; the operation's state changes when the echo returns or the attempt fails.
    virtual std::shared_ptr<PingOperation> Ping(const std::string& address) = 0;
};

} // namespace Quillmere::Platform
