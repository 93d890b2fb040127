/*
 * Maps an OpenError to a constant string the caller never frees; a value outside the enumeration
 * falls past the switch and gives "Unknown".
 */
#include "platform/open/UrlOpener.h"

namespace Quillmere::Platform {

const char* OpenErrorName(OpenError error) {
    switch (error) {
    case OpenError::InvalidAddress: return "InvalidAddress";
    case OpenError::SchemeNotAllowed: return "SchemeNotAllowed";
    case OpenError::NoHandler: return "NoHandler";
    case OpenError::StartFailed: return "StartFailed";
    case OpenError::InvalidIntent: return "InvalidIntent";
    }
    return "Unknown";
}

} // namespace Quillmere::Platform
