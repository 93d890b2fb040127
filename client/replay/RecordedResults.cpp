#include "client/replay/RecordedResults.h"

#include <charconv>
#include <string>

namespace Quillmere::Replay::RecordedResults {
namespace {

int LeadingNumber(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

// The text holds the transfer result's number, a new line, and the error text.
Engine::RecordedInput ToInput(int ordinal, const Platform::HttpResponse& response) {
    Engine::RecordedInput input;
    input.Kind = Engine::InputKind::Http;
    input.Channel = ordinal;
    input.Number = response.StatusCode;
    input.Text = std::to_string(static_cast<int>(response.Result)) + "\n" + response.ErrorText;
    input.Bytes.assign(response.Body.begin(), response.Body.end());
    return input;
}

Platform::HttpResponse ToResponse(const Engine::RecordedInput& input) {
    Platform::HttpResponse response;
    const int result = LeadingNumber(input.Text);
    if (result >= 0 && result <= static_cast<int>(Platform::HttpTransferResult::Cancelled))
        response.Result = static_cast<Platform::HttpTransferResult>(result);
    response.StatusCode = static_cast<long>(input.Number);
    const auto lineEnd = input.Text.find('\n');
    if (lineEnd != std::string::npos)
        response.ErrorText = input.Text.substr(lineEnd + 1);
    response.Body.assign(input.Bytes.begin(), input.Bytes.end());
    return response;
}

Engine::RecordedInput PingToInput(int ordinal, const Platform::PingOperation& operation) {
    Engine::RecordedInput input;
    input.Kind = Engine::InputKind::Ping;
    input.Channel = ordinal;
    input.Number = operation.Time();
    input.Text = std::to_string(static_cast<int>(operation.Failure()));
    return input;
}

void CompletePing(const Engine::RecordedInput& input, Platform::PingOperation& operation) {
    const int failure = LeadingNumber(input.Text);
    if (failure == static_cast<int>(Platform::PingFailure::None) && input.Number > 0) {
        operation.Succeed(static_cast<int>(input.Number));
        return;
    }
    if (failure > 0 && failure <= static_cast<int>(Platform::PingFailure::Cancelled))
        operation.Fail(static_cast<Platform::PingFailure>(failure));
    else
        operation.Fail(Platform::PingFailure::TimedOut);
}

} // namespace Quillmere::Replay::RecordedResults
