/*
 * Turns the body of a server-list reply into a typed record, or into a failure that names what was
 * wrong, and finds the content host that belongs to a game server. Parse checks the body as a
 * whole, then reads it member by member into a fresh state and stops at the first member of the
 * wrong type, so a caller gets a finished state or a failure, not a half-filled record. GetCDN
 * relies on the two parsed lists running in parallel: the position of an address in one picks the
 * entry in the other.
 */
#include "client/account/connection/ServerStateHelper.h"

#include "client/account/connection/ServerAddress.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Quillmere::Account {
namespace {

using Json = nlohmann::json;
using Failure = Platform::Unexpected<ServerListFailure>;

Failure WrongType(const char* member, const char* expected) {
    return Platform::MakeUnexpected(
        ServerListFailure{ServerListError::WrongType, std::string(member) + " is not " + expected});
}

// Present and not null: the member takes part in the reply.
const Json* Member(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || found->is_null())
        return nullptr;
    // Points into the parsed document, so it is usable only while that document lives; Parse keeps
    // the document as a local for its whole run.
    return &*found;
}

// True also covers an absent or null member, with out left untouched. On false, out may already
// hold the entries before the bad one; Parse drops them together with its state.
bool ReadStrings(const Json& object, const char* name, std::vector<std::string>& out) {
    const Json* value = Member(object, name);
    if (!value)
        return true;
    if (!value->is_array())
        return false;
    out.clear();
    for (const Json& entry : *value) {
        if (!entry.is_string())
            return false;
        out.push_back(entry.get<std::string>());
    }
    return true;
}

bool ReadString(const Json& object, const char* name, std::string& out) {
    const Json* value = Member(object, name);
    if (!value)
        return true;
    if (!value->is_string())
        return false;
    out = value->get<std::string>();
    return true;
}

} // namespace

const char* ServerListErrorName(ServerListError error) {
    switch (error) {
    case ServerListError::NotJson: return "NotJson";
    case ServerListError::NotAnObject: return "NotAnObject";
    case ServerListError::WrongType: return "WrongType";
    }
    return "Unknown";
}

Platform::Expected<ServerStateHelper, ServerListFailure> ServerStateHelper::Parse(std::string_view body) {
    // With no callback and exceptions turned off, a syntax error yields a discarded value instead
    // of a throw, and the next check turns that into NotJson.
    Json json = Json::parse(body.begin(), body.end(), nullptr, false);
    if (json.is_discarded())
        return Platform::MakeUnexpected(ServerListFailure{ServerListError::NotJson, "the body is not JSON"});
    if (!json.is_object())
        return Platform::MakeUnexpected(
            ServerListFailure{ServerListError::NotAnObject, std::string("the body is a JSON ") + json.type_name()});

    ServerStateHelper state;
    if (!ReadStrings(json, "IP", state.IP))
        return WrongType("IP", "an array of strings");
    if (!ReadStrings(json, "CDN", state.CDN))
        return WrongType("CDN", "an array of strings");
    if (const Json* value = Member(json, "UnderMaintenance")) {
        if (!value->is_boolean())
            return WrongType("UnderMaintenance", "a boolean");
        state.UnderMaintenance = value->get<bool>();
    }
    if (const Json* value = Member(json, "Timeout")) {
        // Holds for signed and unsigned integers alike, but 30.0 is parsed as a floating-point
        // number and is refused.
        if (!value->is_number_integer())
            return WrongType("Timeout", "an integer");
        // A count of seconds outside the 32-bit range is no count the server can mean.
        if (value->is_number_unsigned()) {
            // Compared as unsigned, because a huge value read as signed could wrap:
            // 18446744073709551615 would become -1 and pass a signed range check.
            if (value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
                return WrongType("Timeout", "a 32-bit integer");
        } else {
            const std::int64_t seconds = value->get<std::int64_t>();
            if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
                return WrongType("Timeout", "a 32-bit integer");
        }
        state.Timeout = static_cast<std::int32_t>(value->get<std::int64_t>());
    }
    if (!ReadString(json, "MaintenanceMessageFarsi", state.MaintenanceMessageFarsi))
        return WrongType("MaintenanceMessageFarsi", "a string");
    if (!ReadString(json, "MaintenanceMessageEnglish", state.MaintenanceMessageEnglish))
        return WrongType("MaintenanceMessageEnglish", "a string");
    return state;
}

std::optional<std::string> ServerStateHelper::GetCDN(std::string_view ip, int port) const {
    const std::string plain = std::string(ip) + ":" + std::to_string(port);
    // An IPv6 address is listed in brackets; both spellings name the same entry.
    const std::string listed = ServerAddress::Format(ip, port);
    // The first match decides, and a later duplicate is not consulted. With IP {"a:1", "b:2"} and
    // CDN {"x"}, asking for a and 1 gives "x", while b and 2 matches index 1, which CDN lacks, and
    // gives none.
    for (std::size_t index = 0; index < IP.size(); ++index) {
        if (IP[index] != plain && IP[index] != listed)
            continue;
        if (index < CDN.size())
            return CDN[index];
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace Quillmere::Account
