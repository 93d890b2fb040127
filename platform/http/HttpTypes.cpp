/*
 * Names transfer results and applies the body limits that the HTTP clients share, with 0 standing
 * for no limit.
 */
#include "platform/http/HttpTypes.h"

#include <algorithm>

namespace Quillmere::Platform {

const char* HttpTransferResultName(HttpTransferResult result) {
    switch (result) {
    case HttpTransferResult::Success: return "Success";
    case HttpTransferResult::ConnectionError: return "ConnectionError";
    case HttpTransferResult::TimedOut: return "TimedOut";
    case HttpTransferResult::ProtocolError: return "ProtocolError";
    case HttpTransferResult::BodyTooLarge: return "BodyTooLarge";
    case HttpTransferResult::InvalidAddress: return "InvalidAddress";
    case HttpTransferResult::Cancelled: return "Cancelled";
    }
    return "Unknown";
}

std::size_t EffectiveBodyLimit(const HttpRequest& request, std::size_t clientLimit) {
    // Zero must be singled out, or min would pick it as the smaller: 0 and 64 give 64, 10 and 0
    // give 10, 100 and 64 give 64.
    if (request.MaxBodyBytes == 0)
        return clientLimit;
    return clientLimit == 0 ? request.MaxBodyBytes : std::min(request.MaxBodyBytes, clientLimit);
}

void ApplyBodyLimit(HttpResponse& response, std::size_t limit) {
    // A body of exactly the limit passes; a longer one loses its content but keeps its status
    // code.
    if (limit == 0 || response.Body.size() <= limit)
        return;
    response.Result = HttpTransferResult::BodyTooLarge;
    response.Body.clear();
    response.ErrorText = "reply body larger than " + std::to_string(limit) + " bytes";
}

} // namespace Quillmere::Platform
