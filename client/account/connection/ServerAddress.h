#pragma once
// A game-server address as the server list writes it: a host, a colon and a decimal port in 1-65535.
// IPv6 literals are written in brackets ("[::1]:2023"), since their own colons would hide the port.

#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::Account {

struct ServerAddress {
    std::string Host; // without brackets
    int Port = 0;

    // None when the text is not a host, a colon and a port in range.
    static std::optional<ServerAddress> Parse(std::string_view text);
    // A port text of decimal digits only, in 1-65535.
    static std::optional<int> ParsePort(std::string_view text);
    // True for a port in 1-65535.
    static bool IsUsablePort(int port) { return port >= 1 && port <= 65535; }
    // The text form Parse reads: "host:port", "[v6]:port".
    static std::string Format(std::string_view host, int port);
};

} // namespace Quillmere::Account
