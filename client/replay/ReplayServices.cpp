/*
 * Answers HTTP requests, pings and device queries from a recording. Get and Ping only park an
 * operation under the next number, and Complete later finds it by the input's Channel and finishes
 * it, so requests have to be made in the recorded order for the numbers to match.
 */
#include "client/replay/ReplayServices.h"

#include "client/replay/RecordedResults.h"

#include <algorithm>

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
    // Removed before the completion runs, as that may call Get and add to the map.
    Waiting request = std::move(entry->second);
    waiting.erase(entry);
    // A cancelled request skips its completion but still counts as found, since the client did
    // make it.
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

ReplayDeviceInfo::ReplayDeviceInfo(const std::vector<Engine::RecordedInput>& inputs,
                                   std::unique_ptr<Platform::DeviceInfo> real)
    : SessionDeviceInfo(std::move(real), RecordedResults::FactsFromInputs(inputs)) {
    // Kept in recorded order, because the answers are given out by position.
    for (const Engine::RecordedInput& input : inputs)
        if (input.Kind == Engine::InputKind::DeviceFact &&
            input.Channel == static_cast<std::int64_t>(Engine::DeviceFactKind::NetworkReachable))
            reachable.push_back(input.Number != 0);
}

bool ReplayDeviceInfo::IsNetworkReachable() const {
    if (reachable.empty())
        return true;
    // With readings true, false the calls answer true, false, false and so on: the index stops at
    // the last one.
    const bool answer = reachable[std::min(nextReading, reachable.size() - 1)];
    ++nextReading;
    return answer;
}

} // namespace Quillmere::Replay
