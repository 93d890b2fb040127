#pragma once
// Opening an address with the system's handler, and the desktop stand-in for an Android activity intent.

#include "platform/Expected.h"

#include <string>

namespace Quillmere::Platform {

enum class OpenError {
    InvalidAddress,   // empty, no scheme, control characters, or a leading "-"
    SchemeNotAllowed, // e.g. "file:" — only the configured schemes may be handed to the system
    NoHandler,        // nothing on this machine opens addresses
    StartFailed,
    InvalidIntent,    // an action other than view or edit, or a malformed target package
};

const char* OpenErrorName(OpenError error);

// What an Android intent carries that matters here: "android.intent.action.VIEW" or "...EDIT", the data
// address, and the package that must handle it.
struct ActivityIntent {
    std::string Action;
    std::string Data;
    std::string Package;
};

inline constexpr const char* ViewAction = "android.intent.action.VIEW";
inline constexpr const char* EditAction = "android.intent.action.EDIT";

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual Expected<void, OpenError> OpenUrl(const std::string& address) = 0;
    // On the desktop the intent's address is opened like any other once the intent itself is well formed;
    // the package has no stand-in here and is only logged.
    virtual Expected<void, OpenError> StartActivity(const ActivityIntent& intent) = 0;
};

} // namespace Quillmere::Platform
