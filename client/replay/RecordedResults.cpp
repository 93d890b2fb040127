/*
 * Packs HTTP responses, ping outcomes and device facts into the recorder's general entries and
 * unpacks them again. Channel carries the ordinal or the kind of fact, Number a status, time or
 * offset, and Text the enum numbers and strings. Writer and reader of each pair must agree on this
 * packing, so they have to change together. Result and failure numbers are range-checked before
 * they are cast to their enums.
 */
#include "client/replay/RecordedResults.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Quillmere::Replay::RecordedResults {
namespace {

// Parsing stops at the first character that is not part of the number, so "3\nerror" gives 3. Text
// without a leading number, or with one too large for an int, leaves 0.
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
    // A number out of range leaves the response's default result. Cancelled is the upper bound, so
    // a result numbered after it would be lost on reading.
    if (result >= 0 && result <= static_cast<int>(Platform::HttpTransferResult::Cancelled))
        response.Result = static_cast<Platform::HttpTransferResult>(result);
    response.StatusCode = static_cast<long>(input.Number);
    // Only the first line break separates the parts, so an error text with line breaks of its own
    // comes back whole.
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

// Completes the operation on every path, so nobody is left waiting for it. Success needs both no
// failure and a time above 0; a contradictory entry, such as no failure with a time of 0, ends as
// TimedOut.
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

std::vector<Engine::RecordedInput> FactsToInputs(const DeviceFacts& facts) {
    using Engine::DeviceFactKind;
    // The kind goes into Channel, which is what FactsFromInputs switches on, so the order of the
    // entries does not matter.
    const auto fact = [](DeviceFactKind kind, std::string text, std::int64_t number = 0) {
        return Engine::RecordedInput{Engine::InputKind::DeviceFact, 0, static_cast<std::int64_t>(kind), number,
                                     std::move(text), {}};
    };
    // The four zone names share one entry, split by line breaks, so a name must not contain one.
    // The offset travels in Number and is read back as seconds.
    const Platform::TimeZoneFacts& zone = facts.TimeZone;
    return {
        fact(DeviceFactKind::Name, facts.Name),
        fact(DeviceFactKind::Model, facts.Model),
        fact(DeviceFactKind::OperatingSystem, facts.OperatingSystem),
        fact(DeviceFactKind::ApplicationVersion, facts.ApplicationVersion),
        fact(DeviceFactKind::TimeZone,
             zone.Id + "\n" + zone.StandardName + "\n" + zone.DaylightName + "\n" + zone.DisplayName,
             zone.BaseUtcOffset.count()),
    };
}

DeviceFacts FactsFromInputs(const std::vector<Engine::RecordedInput>& inputs) {
    using Engine::DeviceFactKind;
    DeviceFacts facts;
    // If a kind occurs twice, the later entry wins. Reachability answers are DeviceFact entries
    // too, but change during a session, so they fall through to the default case.
    for (const Engine::RecordedInput& input : inputs) {
        if (input.Kind != Engine::InputKind::DeviceFact)
            continue;
        switch (static_cast<DeviceFactKind>(input.Channel)) {
        case DeviceFactKind::Name: facts.Name = input.Text; break;
        case DeviceFactKind::Model: facts.Model = input.Text; break;
        case DeviceFactKind::OperatingSystem: facts.OperatingSystem = input.Text; break;
        case DeviceFactKind::ApplicationVersion: facts.ApplicationVersion = input.Text; break;
        case DeviceFactKind::TimeZone: {
            std::string* parts[] = {&facts.TimeZone.Id, &facts.TimeZone.StandardName, &facts.TimeZone.DaylightName,
                                    &facts.TimeZone.DisplayName};
            std::size_t at = 0;
            for (std::string* part : parts) {
                // With no line break left, find gives npos, and the clamp to the size keeps end +
                // 1 from wrapping round to 0. For "A\nB" the parts are "A", "B" and two empty
                // strings; the check on the start spares substr a position past the end, which
                // would throw.
                const std::size_t end = std::min(input.Text.find('\n', at), input.Text.size());
                *part = at < input.Text.size() ? input.Text.substr(at, end - at) : std::string();
                at = end + 1;
            }
            facts.TimeZone.BaseUtcOffset = std::chrono::seconds(input.Number);
            break;
        }
        default: break;
        }
    }
    return facts;
}

} // namespace Quillmere::Replay::RecordedResults
