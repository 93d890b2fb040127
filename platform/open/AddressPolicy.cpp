/*
 * Decides whether an address or an intent may be passed on. Check refuses malformed text, then
 * looks up the scheme found by SchemeOf in the allowed set; CheckIntent tests the action and
 * package before running the same check on the intent's data.
 */
#include "platform/open/AddressPolicy.h"

#include <cctype>

namespace Quillmere::Platform {

AddressPolicy::AddressPolicy() : allowed{"http", "https", "mailto", "bazaar", "myket", "market"} {}

// Schemes must be given in lowercase: the lookup is exact and SchemeOf returns lowercase, so
// "HTTP" in the set would match nothing.
AddressPolicy::AddressPolicy(std::set<std::string> allowedSchemes) : allowed(std::move(allowedSchemes)) {}

std::string AddressPolicy::SchemeOf(const std::string& address) {
    const auto colon = address.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0])))
        return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        // The character functions are undefined for negative values, which a plain char above 0x7f
        // can have.
        const auto c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

Expected<void, OpenError> AddressPolicy::Check(const std::string& address) const {
    // A leading "-" would reach the handler as an option rather than as an address.
    if (address.empty() || address.front() == '-')
        return MakeUnexpected(OpenError::InvalidAddress);
    // Bytes from 0x80 up pass, so UTF-8 text is accepted.
    for (const char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return MakeUnexpected(OpenError::InvalidAddress);
    const std::string scheme = SchemeOf(address);
    if (scheme.empty())
        return MakeUnexpected(OpenError::InvalidAddress);
    if (!allowed.contains(scheme))
        return MakeUnexpected(OpenError::SchemeNotAllowed);
    return {};
}

bool AddressPolicy::IsPackageName(const std::string& package) {
    constexpr std::size_t MaxLength = 255;
    if (package.empty() || package.size() > MaxLength)
        return false;
    int segments = 0;
    bool atSegmentStart = true;
    for (const char c : package) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '.') {
            if (atSegmentStart)
                return false;
            atSegmentStart = true;
            continue;
        }
        if (atSegmentStart) {
            if (!std::isalpha(byte))
                return false;
            ++segments;
            atSegmentStart = false;
        } else if (!std::isalnum(byte) && c != '_') {
            return false;
        }
    }
    // A trailing dot leaves atSegmentStart set. "com.example" passes with two segments, "com" has
    // too few, and "com..a" already failed at the second dot.
    return !atSegmentStart && segments >= 2;
}

std::string AddressPolicy::Printable(const std::string& address) {
    std::string shown = address;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return shown;
}

Expected<void, OpenError> AddressPolicy::CheckIntent(const ActivityIntent& intent) const {
    if ((intent.Action != ViewAction && intent.Action != EditAction) || !IsPackageName(intent.Package))
        return MakeUnexpected(OpenError::InvalidIntent);
    return Check(intent.Data);
}

} // namespace Quillmere::Platform
