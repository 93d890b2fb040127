#pragma once
// One entry of the main menu's startup queue: which request it is, whether it must run alone, and the
// job that starts it. Two entries are the same entry when all three members are equal.

#include "client/account/startup/StartupJob.h"

#include <string>

namespace Quillmere::Account {

enum class RequestType { Sequential = 0, NonSequential = 1 };
enum class RequestNames { Start = 0, GetPlayerData = 1, Finish = 2 };

const char* RequestTypeName(RequestType type);
// "Start", "GetPlayerData", "Finish"; the number for a value without a name.
std::string RequestNamesName(RequestNames name);

struct ServerRequest {
    RequestNames RequestName = RequestNames::Start;
    RequestType Type = RequestType::Sequential;
    StartupJob OnExecuteTasks;

    friend bool operator==(const ServerRequest& a, const ServerRequest& b) = default;
};

} // namespace Quillmere::Account
