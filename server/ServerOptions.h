#pragma once
// Every setting of the reference server, with its default. The command line fills it; tests build it directly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Server {

// How the server answers an application version at authentication.
enum class VersionOutcome { Auto, Ok, Recommended, Force };

const char* VersionOutcomeName(VersionOutcome outcome);

struct ServerOptions;

// The address the server list names for the game and for pictures.
std::string AdvertisedHost(const ServerOptions& options);
// True when the server listens on a loopback address only.
bool IsLoopbackBind(const ServerOptions& options);

struct ServerOptions {
    // Game protocol. Port 0 picks a free port (tests); the bound ports are logged and can be written to a file.
    std::string Bind = "127.0.0.1";
    std::uint16_t Port = 2023;
    bool HttpEnabled = true;
    std::uint16_t HttpPort = 8080;
    // The address the server list advertises; empty: the bound address (127.0.0.1 for a wildcard bind).
    std::string PublicHost;
    std::string PortsFile;

    // Connections. One that has not authenticated within the first time-out, or leaves a frame incomplete for
    // the second, is closed. At most MaxConnections are open (fewer when the open-file limit is lower), of which
    // at most MaxUnauthenticated have not authenticated yet: past that one of those makes room, taken from the
    // address that holds the most of them. One address holds at most MaxConnectionsPerAddress.
    int AuthTimeoutSeconds = 10;
    int FrameTimeoutSeconds = 10;
    int MaxConnections = 16384;
    int MaxUnauthenticated = 8192;
    int MaxConnectionsPerAddress = 8192;
    // What the replies and events that clients have not read may hold in all; past it the connection holding the
    // most is closed.
    int MaxOutboxMebibytes = 128;
    // New accounts one source address may create per minute; 0 lifts the limit (for load tests).
    int NewAccountsPerAddressPerMinute = 20;
    // The time one HTTP request gets, from its first byte (or the end of the previous answer) to its answer.
    int HttpRequestTimeoutSeconds = 10;
    // HTTP connections at once (fewer when the open-file limit is lower); a newcomer past it closes the one whose
    // request has waited longest.
    int MaxHttpConnections = 1024;

    // Storage. An empty database path means "server.sqlite3" under DataDir; pictures live in DataDir/images.
    std::string DataDir;
    std::string DatabasePath;
    bool DurableCommits = true;

    // Matches.
    int MatchSeconds = 120;
    int BotAfterSeconds = 8;
    std::optional<std::uint64_t> Seed;

    // Authentication: a fixed outcome, or (Auto) a comparison with the two versions (empty: no limit).
    VersionOutcome Version = VersionOutcome::Auto;
    std::string MinimumVersion;
    std::string LatestVersion;

    // Server list and geo-IP answers.
    bool UnderMaintenance = false;
    std::string MaintenanceMessageEnglish = "The game servers are under maintenance. Please try again a little later.";
    std::string MaintenanceMessageFarsi = "سرورهای بازی در حال تعمیر و به‌روزرسانی هستند. لطفاً کمی بعد دوباره تلاش کنید.";
    int ServerListTimeoutSeconds = 3;
    std::string Country = "Iran";
    std::string CountryCode = "IR";
    bool GeoIpFails = false;

    // What the client's internet check pings; empty: the loopback address when bound to loopback, else the
    // advertised address.
    std::vector<std::string> PingTargets;
    int PingTimeoutMilliseconds = 2000;

    // For tests: the boosters a new account holds, by id and count, instead of the catalogue's starting pair;
    // empty keeps the catalogue's. An account holds a booster exactly when it has an entry, so this also
    // decides which boosters a new player can take into a match.
    struct StartingBooster {
        int BoosterId = 0;
        int Amount = 0;
    };
    std::vector<StartingBooster> StartingBoosters;
    // For tests: the trophies a new account starts with (and so the road steps and trophy unlocks it has).
    int StartingTrophies = 0;

    // Meta-game timings.
    int FreeBoosterMinutes = 240;
    // For tests: the wait for a free booster in seconds, in place of FreeBoosterMinutes, so that a session
    // can take a free booster after a few seconds rather than a minute.
    std::optional<int> FreeBoosterSeconds;
    int AdIntervalMinutes = 30;
    int AdsPerDay = 5;
    int WheelIntervalMinutes = 480;

    int FreeBoosterWaitSeconds() const { return FreeBoosterSeconds ? *FreeBoosterSeconds : FreeBoosterMinutes * 60; }
};

} // namespace Quillmere::Server
