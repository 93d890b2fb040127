#pragma once
// The HTTP client and pinger of a replayed session: nothing goes on the network. Requests are numbered as
// the recording numbered them, and each completes when the replay hands it its recorded result.

#include "engine/support/InputRecorder.h"
#include "platform/http/HttpClient.h"
#include "platform/net/Pinger.h"

#include <map>
#include <memory>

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

} // namespace Quillmere::Replay
