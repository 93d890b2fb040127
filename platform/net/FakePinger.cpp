/*
 * Ends pings from a table of stored times, or holds them until Complete, without threads or
 * sockets.
 */
#include "platform/net/FakePinger.h"

#include <algorithm>

namespace Quillmere::Platform {

// With a stored result the operation has already ended when it is returned.
std::shared_ptr<PingOperation> FakePinger::Ping(const std::string& address) {
    auto operation = std::make_shared<PingOperation>(address);
    pinged.push_back(address);
    if (auto found = results.find(address); found != results.end())
        Finish(*operation, found->second);
    else
        held.push_back(operation);
    return operation;
}

// Pings already held are not touched and still wait for Complete.
void FakePinger::SetResult(const std::string& address, int milliseconds) { results[address] = milliseconds; }

void FakePinger::ClearResult(const std::string& address) { results.erase(address); }

bool FakePinger::Complete(const std::string& address, int milliseconds) {
    auto found = std::find_if(held.begin(), held.end(), [&](const auto& op) { return op->Address() == address; });
    if (found == held.end())
        return false;
    Finish(**found, milliseconds);
    held.erase(found);
    return true;
}

void FakePinger::Finish(PingOperation& operation, int milliseconds) {
    // A time of 0 or -1 ends as TimedOut, the one failure this class produces.
    if (milliseconds > 0)
        operation.Succeed(milliseconds);
    else
        operation.Fail(PingFailure::TimedOut);
}

} // namespace Quillmere::Platform
