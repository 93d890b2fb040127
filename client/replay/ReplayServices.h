#pragma once
// The HTTP client, pinger and device facts of a replayed session: nothing goes on the network. Requests are
// numbered as the recording numbered them, and each completes when the replay hands it its recorded
// result. The device is the recorded one, not the machine the replay runs on.

#include "client/replay/SessionDeviceInfo.h"
#include "engine/support/InputRecorder.h"
#include "platform/http/HttpClient.h"
#include "platform/net/Pinger.h"

#include <map>
#include <memory>
#include <vector>

namespace Quillmere::Replay {

class ReplayHttpClient final : public Platform::HttpClient {
public:
    std::shared_ptr<Platform::HttpOperation> Get(Platform::HttpRequest request, Completion onDone = {}) override;
    // False when the client never made that request.
    bool Complete(const Engine::RecordedInput& input);

private:
    struct Waiting {
        std::shared_ptr<Platform::HttpOperation> Operation;
        Completion OnDone;
    };
    std::map<std::int64_t, Waiting> waiting;
    int requests = 0;
};

class ReplayPinger final : public Platform::Pinger {
public:
    std::shared_ptr<Platform::PingOperation> Ping(const std::string& address) override;
    bool Complete(const Engine::RecordedInput& input);

private:
    std::map<std::int64_t, std::shared_ptr<Platform::PingOperation>> waiting;
    int pings = 0;
};

class ReplayDeviceInfo final : public SessionDeviceInfo {
public:
    // The identifier and the data directory stay the machine's: the replay sets the one from the
    // recording and brings a directory of its own.
    ReplayDeviceInfo(const std::vector<Engine::RecordedInput>& inputs, std::unique_ptr<Platform::DeviceInfo> machine);

    // The recorded readings in turn; past the last one, the last one.
    bool IsNetworkReachable() const override;

private:
    std::vector<bool> reachable;
    mutable std::size_t nextReading = 0;
};

} // namespace Quillmere::Replay
