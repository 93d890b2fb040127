/*
 * Derives small answers from the settings without changing them.
 */
#include "server/ServerOptions.h"

namespace Quillmere::Server {

const char* VersionOutcomeName(VersionOutcome outcome) {
    switch (outcome) {
    case VersionOutcome::Auto: return "auto";
    case VersionOutcome::Ok: return "ok";
    case VersionOutcome::Recommended: return "recommended";
    case VersionOutcome::Force: return "force";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "unknown";
}

std::string AdvertisedHost(const ServerOptions& options) {
    if (!options.PublicHost.empty())
        return options.PublicHost;
    if (options.Bind == "0.0.0.0" || options.Bind == "::" || options.Bind.empty())
        return "127.0.0.1";
    return options.Bind;
}

bool IsLoopbackBind(const ServerOptions& options) {
    return options.Bind == "::1" || options.Bind == "localhost" || options.Bind.starts_with("127.");
}

} // namespace Quillmere::Server
