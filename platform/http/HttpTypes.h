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

} // namespace Quillmere::Platform
