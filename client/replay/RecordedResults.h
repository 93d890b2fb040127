#pragma once
// How an HTTP result and a ping result are written in a recording, and read back.

#include "engine/support/InputRecorder.h"
#include "platform/http/HttpTypes.h"
#include "platform/net/PingOperation.h"

namespace Quillmere::Replay::RecordedResults {

Engine::RecordedInput ToInput(int ordinal, const Platform::HttpResponse& response);
Platform::HttpResponse ToResponse(const Engine::RecordedInput& input);

Engine::RecordedInput PingToInput(int ordinal, const Platform::PingOperation& operation);
// Completes the operation as the recorded ping ended.
void CompletePing(const Engine::RecordedInput& input, Platform::PingOperation& operation);

} // namespace Quillmere::Replay::RecordedResults
