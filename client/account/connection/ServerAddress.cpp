/*
 * Converts between address text and a host with a port. Parsing splits at the last colon, checks
 * the port, then checks the host by one of two character sets, depending on whether it is
 * bracketed. Formatting adds the brackets back but validates nothing.
 */
#include "client/account/connection/ServerAddress.h"

#include <algorithm>

namespace Quillmere::Account {
namespace {

bool IsHostNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

bool IsIpv6Character(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

} // namespace

std::optional<int> ServerAddress::ParsePort(std::string_view text) {
    // At most five digits keeps the arithmetic far from overflow; leading zeros are still accepted.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // "02023" builds up to 2023 and passes; "99999" fits an int easily and is refused by the
        // range check below.
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::optional<ServerAddress> ServerAddress::Parse(std::string_view text) {
    // Searching from the end keeps IPv6 colons in the host: "[::1]:2023" splits into "[::1]" and
    // "2023".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::optional<int> port = ParsePort(text.substr(colon + 1));
    if (!port || host.empty())
        return std::nullopt;
    if (host.front() == '[') {
        // Three characters is the least that leaves something between the brackets, so "[]" is
        // refused.
        if (host.size() < 3 || host.back() != ']')
            return std::nullopt;
        host = host.substr(1, host.size() - 2);
        if (!std::all_of(host.begin(), host.end(), IsIpv6Character) ||
            std::count(host.begin(), host.end(), ':') < 2)
            return std::nullopt;
    } else if (!std::all_of(host.begin(), host.end(), IsHostNameCharacter)) {
        // A colon is not a host-name character, so an unbracketed "::1:2023" ends here.
        return std::nullopt;
    }
    return ServerAddress{std::string(host), *port};
}

std::string ServerAddress::Format(std::string_view host, int port) {
    if (host.find(':') != std::string_view::npos)
        return "[" + std::string(host) + "]:" + std::to_string(port);
    return std::string(host) + ":" + std::to_string(port);
}

} // namespace Quillmere::Account
