#pragma once
// The connections that have not authenticated (yet, or again after another connection of their player took
// over), by source address in the order they began to wait, so that room is made at the cost of whoever holds
// the most of them: one address that opens connections by the thousand loses its own, and a player arriving
// from elsewhere keeps theirs.

#include "server/Session.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

namespace Quillmere::Server {

class WaitingConnections {
public:
    // How many of an address's oldest connections are looked at for one that is not being authenticated at the
    // moment, before the oldest is taken anyway.
    static constexpr int VictimSearchDepth = 64;

    // Adds the session as the newest of its address (sets its ticket).
    void Add(Session& session);
    // Takes the session out, if it is in (clears its ticket).
    void Remove(Session& session);

    std::size_t Size() const { return size; }
    std::size_t CountOf(const std::string& address) const;

    // The connection to close when room is needed: of the address that holds the most (or of the one given),
    // the one waiting longest whose authentication is not being answered; the longest waiting when all are.
    // Null when there is none.
    std::shared_ptr<Session> Victim() const;
    std::shared_ptr<Session> VictimOf(const std::string& address) const;

private:
    struct Address {
        std::map<std::uint64_t, std::weak_ptr<Session>> ByTicket;
    };

    std::unordered_map<std::string, Address> addresses;
    // (count, address), the largest first.
    std::set<std::pair<std::size_t, std::string>, std::greater<>> largest;
    std::size_t size = 0;
    std::uint64_t nextTicket = 1;
};

} // namespace Quillmere::Server
