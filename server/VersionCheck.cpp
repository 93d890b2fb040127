/*
 * Rates an app version against the configured ones. A setting other than Auto is returned as it
 * is; otherwise the minimum is tested before the latest, so Force wins when both are newer, and an
 * empty setting skips its test.
 */
#include "server/VersionCheck.h"

#include <cctype>
#include <cstdint>

namespace Quillmere::Server {
namespace {

// The value of the part that starts at position, and the position after its '.' separator.
std::uint64_t NextPart(std::string_view text, std::size_t& position) {
    std::uint64_t value = 0;
    std::size_t cursor = position;
    while (cursor < text.size() && text[cursor] != '.') {
        const unsigned char c = static_cast<unsigned char>(text[cursor]);
        if (!std::isdigit(c))
            break;
        // Saturate rather than wrap: absurd version numbers must not compare as small ones.
        value = value > 100000000000ULL ? value : value * 10 + static_cast<std::uint64_t>(c - '0');
        ++cursor;
    }
    // Skips whatever follows the digits, so "3-beta" counts as 3.
    while (cursor < text.size() && text[cursor] != '.')
        ++cursor;
    position = cursor < text.size() ? cursor + 1 : cursor;
    return value;
}

} // namespace

// Parts compare as numbers, so "1.10" is above "1.9". A side that has run out yields 0 for each
// further part, which makes "1.2" equal to "1.2.0".
int CompareVersions(std::string_view left, std::string_view right) {
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() || r < right.size()) {
        const std::uint64_t a = NextPart(left, l);
        const std::uint64_t b = NextPart(right, r);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

VersionOutcome CheckVersion(const ServerOptions& options, std::string_view appVersion) {
    if (options.Version != VersionOutcome::Auto)
        return options.Version;
    if (!options.MinimumVersion.empty() && CompareVersions(appVersion, options.MinimumVersion) < 0)
        return VersionOutcome::Force;
    if (!options.LatestVersion.empty() && CompareVersions(appVersion, options.LatestVersion) < 0)
        return VersionOutcome::Recommended;
    return VersionOutcome::Ok;
}

} // namespace Quillmere::Server
