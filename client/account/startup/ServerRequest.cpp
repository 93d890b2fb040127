/*
 * Turns the startup queue's enum values into text; the request names appear in the manager's log
 * line.
 */
#include "client/account/startup/ServerRequest.h"

namespace Quillmere::Account {

const char* RequestTypeName(RequestType type) {
    switch (type) {
    case RequestType::Sequential:
        return "Sequential";
    case RequestType::NonSequential:
        return "NonSequential";
    }
    return "Unknown";
}

std::string RequestNamesName(RequestNames name) {
    switch (name) {
    case RequestNames::Start:
        return "Start";
    case RequestNames::GetPlayerData:
        return "GetPlayerData";
    case RequestNames::Finish:
        return "Finish";
    }
    // Reached only by a value cast from outside the enumerators; 7 would read "7".
    return std::to_string(static_cast<int>(name));
}

} // namespace Quillmere::Account
