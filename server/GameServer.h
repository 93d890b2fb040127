#pragma once
// The game protocol endpoint: accepts connections, answers every request exactly once, ticks the matches.
// Everything (sockets, rules, storage) runs on the one thread that runs the io_context.

#include "server/AccountBook.h"
#include "server/AccountService.h"
#include "server/Catalogue.h"
#include "server/MatchHost.h"
#include "server/MatchLedger.h"
#include "server/MetaGame.h"
#include "server/PlayerChannel.h"
#include "server/RequestRouter.h"
#include "server/ServerOptions.h"
#include "server/Session.h"

#include <asio.hpp>

#include <memory>
#include <random>
#include <unordered_map>

namespace Quillmere::Server {

class Clock;
class Database;

class GameServer final : public SessionHost, public PlayerChannel {
public:
    static constexpr std::chrono::milliseconds TickInterval{50};
    static constexpr std::size_t MaxConnections = 4096;

    GameServer(asio::io_context& io, const ServerOptions& options, Database& database, const Clock& clock,
               Catalogue catalogue = Catalogue::Default());
    ~GameServer() override;

    // Listens on options.Bind:options.Port (0 picks a free port) and starts the match clock. False when the
    // address cannot be bound.
    bool Start();
    // Closes the listener and every connection and stops the clock; the io_context then runs out of work.
    void Stop();
    std::uint16_t Port() const { return boundPort; }

    void OnRequest(Session& session, std::int32_t requestId, std::unique_ptr<Models::Message> request) override;
    void OnSessionClosed(Session& session) override;
    void SendToPlayer(int playerId, const Models::Message& event) override;
    bool IsConnected(int playerId) const override;

    MatchHost& Matches() { return matches; }
    std::size_t SessionCount() const { return sessions.size(); }

private:
    void RegisterRoutes();
    void Accept();
    void ScheduleTick();
    // Makes the session the one connection of the player; an older connection of the player loses that role.
    void Attach(Session& session, int playerId);
    // The player a session speaks for, if it is still that player's current connection.
    std::optional<int> CurrentPlayer(const Session& session) const;

    asio::io_context& io;
    ServerOptions options;
    Catalogue catalogue;
    std::mt19937_64 random;
    AccountBook book;
    MetaGame metaGame;
    AccountService accounts;
    MatchLedger ledger;
    MatchHost matches;
    RequestRouter router;
    asio::ip::tcp::acceptor acceptor;
    asio::steady_timer tick;
    bool running = false;
    std::uint16_t boundPort = 0;
    std::uint64_t nextSessionId = 1;
    std::unordered_map<std::uint64_t, std::shared_ptr<Session>> sessions;
    std::unordered_map<int, Session*> playerSessions;
};

} // namespace Quillmere::Server
