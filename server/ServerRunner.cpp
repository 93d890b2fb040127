/*
 * Builds the server from its options and owns its parts while they run. Start fills in missing
 * paths, opens the database, fits the connection caps to the open-file limit, then starts the game
 * side and, when enabled, the HTTP side; the ports file comes last. The game side runs on io,
 * driven either by Run on the calling thread until a signal comes, or by RunInBackground on a
 * thread that Stop joins.
 */
#include "server/ServerRunner.h"

#include "server/Catalogue.h"
#include "server/ServerLog.h"
#include "server/Database.h"
#include "server/GameServer.h"
#include "server/HttpEndpoints.h"
#include "server/ImageLibrary.h"
#include "server/OpenFileLimit.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <pthread.h>
#include <time.h>

namespace Quillmere::Server {
namespace fs = std::filesystem;

ServerRunner::ServerRunner(ServerOptions serverOptions) : options(std::move(serverOptions)) {}

ServerRunner::~ServerRunner() {
    // Destroying a joinable std::thread ends the program, and its loop uses the other members, so
    // it is joined before they go.
    Stop();
}

// The order matters: the game server takes the opened database, and the HTTP side takes the port
// the game server got. The first failure returns false and leaves the parts built so far in their
// members.
bool ServerRunner::Start() {
    std::error_code error;
    if (options.DataDir.empty())
        options.DataDir = "quillmere-server-data";
    // For a folder that already exists this returns false without an error, so the error code
    // decides, not the result.
    fs::create_directories(options.DataDir, error);
    if (error) {
        ServerLog::Error("Cannot create the data folder " + options.DataDir + ": " + error.message());
        return false;
    }
    if (options.DatabasePath.empty())
        options.DatabasePath = (fs::path(options.DataDir) / "server.sqlite3").string();

    database = Database::Open(options.DatabasePath,
                              options.DurableCommits ? Database::Durability::Full : Database::Durability::Normal);
    if (!database)
        return false;

    // Runs before either server is built, so both are built from the adjusted caps.
    LimitConnectionsToOpenFiles();
    Catalogue catalogue = Catalogue::Default();
    // A configured list replaces the default stock instead of adding to it; an empty list keeps
    // the default.
    if (!options.StartingBoosters.empty()) {
        catalogue.StartingBoosters.clear();
        for (const ServerOptions::StartingBooster& stock : options.StartingBoosters)
            catalogue.StartingBoosters.push_back(StartingStock{stock.BoosterId, stock.Amount});
    }
    game = std::make_unique<GameServer>(io, options, *database, clock, std::move(catalogue));
    if (!game->Start())
        return false;
    gamePort = game->Port();
    ServerLog::Debug(fmt::format("Game server listening on {}:{}", options.Bind, gamePort));

    if (options.HttpEnabled) {
        ImageLibrary images(fs::path(options.DataDir) / "images");
        // Missing pictures only cost a warning, unlike an HTTP side that cannot start.
        if (!images.Populate())
            ServerLog::Warning("The pictures could not be written; /images/ serves what is there");
        http = std::make_unique<HttpEndpoints>(options, gamePort, std::move(images));
        if (!http->Start())
            return false;
        httpPort = http->Port();
        ServerLog::Debug(fmt::format("HTTP endpoints on {}:{}", options.Bind, httpPort));
        // The client cuts a server-list entry at its first colon, so an IPv6 address cannot be advertised.
        if (AdvertisedHost(options).find(':') != std::string::npos)
            ServerLog::Warning("The server list cannot name " + AdvertisedHost(options) +
                         " (clients split host and port at the first colon); give --public-host a name or an IPv4 "
                         "address");
    }
    return WritePortsFile();
}

// Each cap becomes the smaller of its configured value and its share of the room, so one that
// already fits is left alone. With 1024 files the room is 960: HTTP gets at most 240, and if it is
// configured for 100, the game side may use the other 860.
void ServerRunner::LimitConnectionsToOpenFiles() {
    const OpenFileLimit limit = OpenFileLimit::Raise();
    if (limit.Now == 0)
        return;
    // Room for the database, the log and the listeners; the rest is shared by the two sides, the HTTP side
    // getting at most a quarter, so that idle HTTP connections can never take the descriptors the game needs.
    constexpr std::uint64_t Reserved = 64;
    // With few files the full reserve would leave little or nothing, so half is kept instead: 128
    // gives 64 and 129 gives 65, without a jump.
    const std::uint64_t room = limit.Now > Reserved * 2 ? limit.Now - Reserved : limit.Now / 2;
    if (options.HttpEnabled)
        options.MaxHttpConnections =
            static_cast<int>(std::min<std::uint64_t>(options.MaxHttpConnections, std::max<std::uint64_t>(1, room / 4)));
    const std::uint64_t gameRoom = room - (options.HttpEnabled ? options.MaxHttpConnections : 0);
    options.MaxConnections =
        static_cast<int>(std::min<std::uint64_t>(options.MaxConnections, std::max<std::uint64_t>(1, gameRoom)));
    // These two limit parts of the game connections, so they cannot usefully exceed the total.
    options.MaxUnauthenticated = std::min(options.MaxUnauthenticated, options.MaxConnections);
    options.MaxConnectionsPerAddress = std::min(options.MaxConnectionsPerAddress, options.MaxConnections);
    ServerLog::Debug(fmt::format("Open files: up to {} (was {}, hard limit {}); game connections: up to {}, {} of them "
                                 "before authenticating and {} from one address; HTTP connections: up to {}",
                                 limit.Now, limit.Before, limit.Hard, options.MaxConnections,
                                 options.MaxUnauthenticated, options.MaxConnectionsPerAddress,
                                 options.HttpEnabled ? options.MaxHttpConnections : 0));
}

// Writes two lines, such as "game 5000" and "http 5001"; with HTTP off the second is "http 0".
// Having no path to write to counts as success.
bool ServerRunner::WritePortsFile() const {
    if (options.PortsFile.empty())
        return true;
    // Written under another name first so that a reader never sees half a file.
    const std::string temporary = options.PortsFile + ".part";
    {
        // The inner block ends the stream before the rename, so the file is flushed and closed by
        // then.
        std::ofstream out(temporary, std::ios::trunc);
        out << "game " << gamePort << "\nhttp " << httpPort << "\n";
        if (!out) {
            ServerLog::Error("Cannot write the ports file " + options.PortsFile);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, options.PortsFile, error);
    if (error) {
        ServerLog::Error("Cannot write the ports file " + options.PortsFile + ": " + error.message());
        return false;
    }
    return true;
}

int ServerRunner::Run() {
    if (!Start())
        return 1;
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([this](const asio::error_code& error, int) {
        // An error means the wait was cancelled, not that a signal came.
        if (error)
            return;
        ServerLog::Debug("Stopping the server");
        if (http)
            http->Stop();
        game->Stop();
    });
    // Nothing stops io itself: run returns when no work is left on it, which is why the handler
    // stops both sides.
    io.run();
    return 0;
}

// Call it once, after Start: run returns immediately if io has no work, and assigning over a
// joinable thread ends the program.
void ServerRunner::RunInBackground() {
    background = std::thread([this] { io.run(); });
}

std::chrono::nanoseconds ServerRunner::GameThreadTime() {
    clockid_t clock{};
    timespec used{};
    // The joinable test comes first because only a joinable thread has a native handle to ask
    // about.
    if (!background.joinable() || pthread_getcpuclockid(background.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0)
        return std::chrono::nanoseconds(0);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

void ServerRunner::Stop() {
    if (http)
        http->Stop();
    // The game side belongs to the thread running io, so its Stop is posted there; the HTTP side
    // is not given io and is stopped directly.
    if (game)
        asio::post(io, [this] { game->Stop(); });
    // Waits for run to finish its remaining work. After a join the thread is no longer joinable,
    // so a repeated Stop skips this.
    if (background.joinable())
        background.join();
}

} // namespace Quillmere::Server
