#pragma once
// A scriptable pinger for tests: answers by address at once, or holds pings until completed.

#include "platform/net/Pinger.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmere::Platform {

class FakePinger final : public Pinger {
public:
    std::shared_ptr<PingOperation> Ping(const std::string& address) override;

    // Later pings of this address end at once with this time (milliseconds; not positive = failed).
    void SetResult(const std::string& address, int milliseconds);
    void ClearResult(const std::string& address);
    // Ends the oldest held ping of this address; false when none is held.
    bool Complete(const std::string& address, int milliseconds);

    const std::vector<std::string>& PingedAddresses() const { return pinged; }

private:
    static void Finish(PingOperation& operation, int milliseconds);

    std::map<std::string, int> results;
    std::vector<std::shared_ptr<PingOperation>> held;
    std::vector<std::string> pinged;
};

} // namespace Quillmere::Platform
