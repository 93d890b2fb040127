#pragma once
// The request and response of an HTTP GET, shared by every HTTP client implementation.

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Quillmere::Platform {

// How a transfer ended. A reply with a status of 400 or more counts as a protocol error, but its
// status code and body are kept so that callers can still show or log them.
enum class HttpTransferResult {
    Success,
    ConnectionError,
    TimedOut,
    ProtocolError,
    BodyTooLarge,
    InvalidAddress,
    Cancelled,
};

const char* HttpTransferResultName(HttpTransferResult result);

struct HttpRequest {
    std::string Url;
    // Zero asks for the client's default time-out; the whole transfer must end within it.
    std::chrono::milliseconds Timeout{0};
    // Called on the main thread whenever the whole-percent download progress changes.
    std::function<void(int percent)> OnProgress;
    // The largest body this caller accepts; a longer one ends as BodyTooLarge. Zero: the client's own limit.
    std::size_t MaxBodyBytes = 0;
};

struct HttpResponse {
    HttpTransferResult Result = HttpTransferResult::ConnectionError;
    long StatusCode = 0; // 0 when no reply arrived
    std::string Body;    // the received bytes unchanged
    std::string ErrorText;

    bool TransferSucceeded() const { return Result == HttpTransferResult::Success; }
    std::string_view Text() const { return Body; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(Body.data()), Body.size()};
    }
};

// The smaller of the request's limit and the client's own (either may be zero for none).
std::size_t EffectiveBodyLimit(const HttpRequest& request, std::size_t clientLimit);
// Turns a response whose body passes `limit` (zero for none) into the BodyTooLarge failure a client reports.
void ApplyBodyLimit(HttpResponse& response, std::size_t limit);

} // namespace Quillmere::Platform
