#pragma once
// The server-list reply: candidate game servers, their content hosts, the maintenance state and how long
// the probes of this reply may take.

#include "platform/Expected.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Account {

// Why a server-list body was not accepted.
enum class ServerListError {
    NotJson,     // the body does not parse as JSON
    NotAnObject, // valid JSON, but not an object
    WrongType,   // a known member holds a value of another type
};

const char* ServerListErrorName(ServerListError error);

struct ServerListFailure {
    ServerListError Reason = ServerListError::NotJson;
    std::string Detail; // the parser's message, or the member at fault
};

struct ServerStateHelper {
    std::vector<std::string> IP;
    std::vector<std::string> CDN;
    bool UnderMaintenance = false;
    std::int32_t Timeout = 0; // seconds
    std::string MaintenanceMessageFarsi;
    std::string MaintenanceMessageEnglish;

    // Reads a reply body. Members are matched by exact name; absent or null members keep their empty value.
    static Platform::Expected<ServerStateHelper, ServerListFailure> Parse(std::string_view body);

    // The CDN entry at the index where IP holds exactly ip:port; none when the address is not listed or CDN
    // has no entry there.
    std::optional<std::string> GetCDN(std::string_view ip, int port) const;
};

} // namespace Quillmere::Account
