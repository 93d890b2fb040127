#pragma once
// How an HTTP result, a ping result and the device facts are written in a recording, and read back.

#include "engine/support/InputRecorder.h"
#include "platform/device/TimeZoneFacts.h"
#include "platform/http/HttpTypes.h"
#include "platform/net/PingOperation.h"

#include <string>
#include <vector>

namespace Quillmere::Replay::RecordedResults {

Engine::RecordedInput ToInput(int ordinal, const Platform::HttpResponse& response);
Platform::HttpResponse ToResponse(const Engine::RecordedInput& input);

Engine::RecordedInput PingToInput(int ordinal, const Platform::PingOperation& operation);
// Completes the operation as the recorded ping ended.
void CompletePing(const Engine::RecordedInput& input, Platform::PingOperation& operation);

// The device facts that hold for a whole session.
struct DeviceFacts {
    std::string Name;
    std::string Model;
    std::string OperatingSystem;
    std::string ApplicationVersion;
    Platform::TimeZoneFacts TimeZone;
};
std::vector<Engine::RecordedInput> FactsToInputs(const DeviceFacts& facts);
// The facts of a recording's DeviceFact entries; one it does not hold stays empty.
DeviceFacts FactsFromInputs(const std::vector<Engine::RecordedInput>& inputs);

} // namespace Quillmere::Replay::RecordedResults
