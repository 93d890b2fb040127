#pragma once
// The pinger of a recorded session. The caller polls what it is given; the real echo finishes on another
// thread at any moment, so the caller gets a stand-in that Poll completes at the start of a frame, when
// the result is written down. A replay completes its stand-ins at the same frames.

#include "platform/net/Pinger.h"

#include <memory>
#include <vector>

namespace Quillmere::Replay {

class RecordingPinger final : public Platform::Pinger {
public:
    explicit RecordingPinger(std::unique_ptr<Platform::Pinger> inner) : inner(std::move(inner)) {}
    std::shared_ptr<Platform::PingOperation> Ping(const std::string& address) override;
    // Main thread, once per frame.
    void Poll();

private:
    struct Running {
        int Ordinal;
        std::shared_ptr<Platform::PingOperation> Real;
        std::shared_ptr<Platform::PingOperation> Shown;
    };
    std::unique_ptr<Platform::Pinger> inner;
    std::vector<Running> running;
    int pings = 0;
};

} // namespace Quillmere::Replay
