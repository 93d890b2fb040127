#include "platform/http/HttpTypes.h"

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

} // namespace Quillmere::Platform
