#include "client/replay/ReplayServices.h"

#include "client/replay/RecordedResults.h"

namespace Quillmere::Replay {

std::shared_ptr<Platform::HttpOperation> ReplayHttpClient::Get(Platform::HttpRequest request, Completion onDone) {
    auto operation = std::make_shared<Platform::HttpOperation>(request.Url);
    waiting.emplace(++requests, Waiting{operation, std::move(onDone)});
    return operation;
}

bool ReplayHttpClient::Complete(const Engine::RecordedInput& input) {
    const auto entry = waiting.find(input.Channel);
    if (entry == waiting.end())
        return false;
    Waiting request = std::move(entry->second);
    waiting.erase(entry);
    if (!request.Operation->IsCancelled())
        request.Operation->Deliver(RecordedResults::ToResponse(input), request.OnDone);
    return true;
}

std::shared_ptr<Platform::PingOperation> ReplayPinger::Ping(const std::string& address) {
    auto operation = std::make_shared<Platform::PingOperation>(address);
    waiting.emplace(++pings, operation);
    return operation;
}

bool ReplayPinger::Complete(const Engine::RecordedInput& input) {
    const auto entry = waiting.find(input.Channel);
    if (entry == waiting.end())
        return false;
    RecordedResults::CompletePing(input, *entry->second);
    waiting.erase(entry);
    return true;
}

} // namespace Quillmere::Replay
