/*
 * Keeps weak references to waiting sessions per address, in ticket order, beside a set that ranks
 * the addresses by count. Add and Remove update both together, because a ranking entry can only be
 * erased by its exact count. Victim picks the top address and leaves the choice of session to
 * VictimOf.
 */
#include "server/WaitingConnections.h"

namespace Quillmere::Server {

void WaitingConnections::Add(Session& session) {
    // A session added again gives up its old ticket and becomes the newest of its address.
    Remove(session);
    Address& address = addresses[session.RemoteAddress()];
    const std::size_t count = address.ByTicket.size();
    if (count > 0)
        largest.erase({count, session.RemoteAddress()});
    session.WaitingTicket = nextTicket++;
    address.ByTicket.emplace(session.WaitingTicket, session.weak_from_this());
    largest.insert({count + 1, session.RemoteAddress()});
    ++size;
}

void WaitingConnections::Remove(Session& session) {
    if (session.WaitingTicket == 0)
        return;
    const std::uint64_t ticket = session.WaitingTicket;
    session.WaitingTicket = 0;
    auto found = addresses.find(session.RemoteAddress());
    if (found == addresses.end() || found->second.ByTicket.erase(ticket) == 0)
        return;
    --size;
    const std::size_t count = found->second.ByTicket.size();
    // The ranking still holds the count from before the erase: going from 3 to 2, {3, address}
    // leaves and {2, address} enters.
    largest.erase({count + 1, session.RemoteAddress()});
    if (count == 0)
        addresses.erase(found);
    else
        largest.insert({count, session.RemoteAddress()});
}

std::size_t WaitingConnections::CountOf(const std::string& address) const {
    auto found = addresses.find(address);
    return found == addresses.end() ? 0 : found->second.ByTicket.size();
}

std::shared_ptr<Session> WaitingConnections::Victim() const {
    return largest.empty() ? nullptr : VictimOf(largest.begin()->second);
}

std::shared_ptr<Session> WaitingConnections::VictimOf(const std::string& address) const {
    auto found = addresses.find(address);
    if (found == addresses.end())
        return nullptr;
    std::shared_ptr<Session> oldest;
    int looked = 0;
    for (const auto& [ticket, weak] : found->second.ByTicket) {
        std::shared_ptr<Session> session = weak.lock();
        // Expired sessions are passed over without using up the search depth.
        if (!session)
            continue;
        // The fallback when every live session looked at is awaiting its reply.
        if (!oldest)
            oldest = session;
        if (!session->AwaitingReply)
            return session;
        if (++looked >= VictimSearchDepth)
            break;
    }
    return oldest;
}

} // namespace Quillmere::Server
