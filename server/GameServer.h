#pragma once
// The game protocol endpoint: accepts connections, answers every request exactly once, ticks the matches.
// Sockets, sessions and matches run on the one thread that runs the io_context (the game thread); whatever
// reads or writes the accounts runs on the storage thread, and a reply that depends on it goes out once the
// storage thread's commit is durable. Sessions are served in turns: each gets a few requests, one at a time.

#include "server/AccountDesk.h"
#include "server/Catalogue.h"
#include "server/MatchHost.h"
#include "server/PlayerChannel.h"
#include "server/QueuedMatchAccounts.h"
#include "server/RequestRouter.h"
#include "server/ServerOptions.h"
#include "server/Session.h"
#include "server/StorageThread.h"
#include "server/TickLateness.h"
#include "server/WaitingConnections.h"

#include <asio.hpp>

#include <deque>
#include <memory>
#include <random>
#include <unordered_map>

namespace Quillmere::Server {

class Clock;
class Database;

class GameServer final : public SessionHost, public PlayerChannel {
public:
    static constexpr std::chrono::milliseconds TickInterval{50};
    // Requests one session may have answered in one turn before the next session's turn.
    static constexpr int RequestsPerTurn = 4;
    // A tick advances this many rooms at a time, so that a request waits behind a slice of the rooms rather
    // than behind all of them (10,000 rooms and the events they send take a few milliseconds).
    static constexpr std::size_t RoomsPerTickSlice = 256;
    // The first wait after a failed accept (out of file descriptors, say); it doubles up to the second.
    static constexpr std::chrono::milliseconds AcceptRetryFirst{50};
    static constexpr std::chrono::milliseconds AcceptRetryLongest{1000};

    GameServer(asio::io_context& io, const ServerOptions& options, Database& database, const Clock& clock,
               Catalogue catalogue = Catalogue::Default());
    ~GameServer() override;

    // Listens on options.Bind:options.Port (0 picks a free port) and starts the match clock. False when the
    // address cannot be bound.
    bool Start();
    // Closes the listener and every connection, stops the clock and lets the storage thread finish what it has;
    // the io_context then runs out of work.
    void Stop();
    std::uint16_t Port() const { return boundPort; }

    void OnRequestsQueued(Session& session) override;
    void OnBacklogWritten(Session& session) override;
    void OnOutboxResized(Session& session, std::size_t before, std::size_t after) override;
    void OnSessionClosed(Session& session) override;
    void SendToPlayer(int playerId, const Models::Message& event) override;
    bool IsConnected(int playerId) const override;

    MatchHost& Matches() { return matches; }
    std::size_t SessionCount() const { return sessions.size(); }
    std::size_t UnauthenticatedCount() const { return waiting.Size(); }
    // What the replies and events not yet written hold, over every connection.
    std::size_t OutboxHeldBytes() const { return outboxHeld; }
    const StorageThread& Storage() const { return storage; }
    // How late the match ticks fire: what a crowded game thread shows first.
    TickLateness& TickLate() { return tickLate; }

private:
    // Who asked, as the game thread knew it when the request was taken.
    struct Caller {
        int PlayerId = 0;
        std::string DeviceId;
        std::string Address;
    };

    // Puts the session in the round when it has a request to answer and none in progress.
    void Schedule(Session& session);
    // One round over the sessions waiting; another round is posted while some still wait.
    void ServeRound();
    void Answer(Session& session, Session::QueuedRequest request);
    // A request answered on the storage thread: work(AccountDesk&, const Caller&, const Request&) gives a value
    // there; finish(Session&, const Caller&, const Request&, value) turns it into the reply here, once it is
    // durable (a storage failure is answered Invalid).
    template <class Request, class Response, class Work, class Finish>
    void Stored(RequestRouter::Access access, Work work, Finish finish);
    template <class Request, class Response, class Work>
    void Stored(RequestRouter::Access access, Work work);

    void RegisterRoutes();
    void Accept();
    void OnAccepted(asio::ip::tcp::socket socket);
    // Closes a connection that has not authenticated, of the address that holds the most of them (or of the
    // address given); false when there is none.
    bool EvictWaiting(const std::string* address = nullptr);
    void Refuse(asio::ip::tcp::socket& socket, const std::string& why);
    void MarkAuthenticated(Session& session);
    // Closes the connections with the most unwritten data until all of them together hold no more than allowed.
    void TrimOutboxes();
    void ScheduleTick();
    // Advances the next slice of rooms of the current tick, and posts the next slice or schedules the next tick.
    void TickSlice();
    // Closes the connections whose time-outs have run out.
    void ScheduleSweep();
    void Sweep();
    // Makes the session the one connection of the player; an older connection of the player loses that role.
    void Attach(Session& session, int playerId);
    // The player a session speaks for, if it is still that player's current connection.
    std::optional<int> CurrentPlayer(const Session& session) const;

    asio::io_context& io;
    ServerOptions options;
    Catalogue catalogue;
    std::mt19937_64 random;
    AccountDesk desk;
    StorageThread storage;
    QueuedMatchAccounts matchAccounts;
    MatchHost matches;
    RequestRouter router;
    std::deque<std::shared_ptr<Session>> round;
    bool roundPosted = false;
    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    std::chrono::milliseconds acceptBackoff = AcceptRetryFirst;
    bool acceptFailing = false;
    asio::steady_timer tick;
    TickLateness tickLate;
    asio::steady_timer sweep;
    WaitingConnections waiting;
    std::unordered_map<std::string, std::size_t> connectionsByAddress;
    std::size_t outboxHeld = 0;
    bool trimPosted = false;
    // Refusals are logged at most once a second, with how many there were.
    std::chrono::steady_clock::time_point lastRefusalLogged{};
    std::size_t refusalsUnlogged = 0;
    bool running = false;
    std::uint16_t boundPort = 0;
    std::uint64_t nextSessionId = 1;
    std::unordered_map<std::uint64_t, std::shared_ptr<Session>> sessions;
    std::unordered_map<int, Session*> playerSessions;
};

} // namespace Quillmere::Server
