#pragma once
// Puts the server together from its options: data folder, database, pictures, game protocol and HTTP, and runs
// it until a stop signal.

#include "server/ServerOptions.h"
#include "server/SystemClock.h"

#include <asio.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace Quillmere::Server {

class Database;
class GameServer;
class HttpEndpoints;

class ServerRunner {
public:
    explicit ServerRunner(ServerOptions options);
    ~ServerRunner();
    ServerRunner(const ServerRunner&) = delete;
    ServerRunner& operator=(const ServerRunner&) = delete;

    // Opens everything and binds both ports; false (with the reason logged) when something cannot start.
    bool Start();
    // Start, then serve on this thread until SIGINT or SIGTERM: 0 after a clean stop, 1 when it cannot start.
    int Run();

    // For tests: serve on a thread of its own after Start; Stop ends it (from any thread) and waits.
    void RunInBackground();
    void Stop();

    std::uint16_t GamePort() const { return gamePort; }
    // For load measurements while it runs in the background: the game protocol endpoint, and the processor
    // time the game thread has used so far (zero when it cannot be read).
    GameServer* Game() { return game.get(); }
    std::chrono::nanoseconds GameThreadTime();
    std::uint16_t HttpPort() const { return httpPort; }
    const ServerOptions& Options() const { return options; }

private:
    bool WritePortsFile() const;
    // Raises the open-file limit and keeps both connection caps within it; says in one line what it got.
    void LimitConnectionsToOpenFiles();

    ServerOptions options;
    SystemClock clock;
    asio::io_context io;
    std::unique_ptr<Database> database;
    std::unique_ptr<GameServer> game;
    std::unique_ptr<HttpEndpoints> http;
    std::thread background;
    std::uint16_t gamePort = 0;
    std::uint16_t httpPort = 0;
};

} // namespace Quillmere::Server
