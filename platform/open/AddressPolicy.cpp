#include "platform/open/AddressPolicy.h"

#include <cctype>

namespace Quillmere::Platform {

AddressPolicy::AddressPolicy() : allowed{"http", "https", "mailto", "bazaar", "myket", "market"} {}

AddressPolicy::AddressPolicy(std::set<std::string> allowedSchemes) : allowed(std::move(allowedSchemes)) {}

std::string AddressPolicy::SchemeOf(const std::string& address) {
    const auto colon = address.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(address[0])))
        return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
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

} // namespace Quillmere::Platform
