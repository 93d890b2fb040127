#pragma once
// Decides whether an application version may play, should update, or must update.

#include "server/ServerOptions.h"

#include <string_view>

namespace Quillmere::Server {

// Compares dotted version texts part by part as numbers ("1.10" is newer than "1.9"); missing parts count as 0
// and each part's leading digits are its value. Negative, zero or positive like strcmp.
int CompareVersions(std::string_view left, std::string_view right);

// Ok, Recommended or Force (never Auto) for this application version.
VersionOutcome CheckVersion(const ServerOptions& options, std::string_view appVersion);

} // namespace Quillmere::Server
