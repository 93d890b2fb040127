// quillmere-server: the reference game server (game protocol, HTTP endpoints, SQLite accounts) in one process.

#include "engine/support/Log.h"
#include "server/ServerRunner.h"
#include "server/ServerOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Quillmere::Server::ServerOptions;
using Quillmere::Server::VersionOutcome;

// Picks the base folder by the first environment variable that is set and not empty, and merely
// builds the path: nothing is created or checked here. With XDG_DATA_HOME unset and HOME=/home/me
// the result is /home/me/.local/share/quillmere-server. main uses it twice, for the help text and
// as the fallback after parsing.
std::string DefaultDataDir() {
    // getenv returns null for an unset variable, so the pointer is tested before its first
    // character. Without the second test an empty variable would give "/quillmere-server", a
    // folder at the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/quillmere-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/quillmere-server";
    // A relative path, so with neither variable set the data folder depends on the directory the
    // server is started from.
    return "quillmere-server-data";
}

} // namespace

// Binds each option to a variable, parses, then converts the values that could not be bound
// directly, and hands the finished options to the runner. A bad command line or an unwritable log
// file ends with 2; otherwise the exit code is the runner's.
int main(int argc, char** argv) {
    ServerOptions options;
    CLI::App app{"Quillmere reference game server"};

    // CLI11 keeps a reference to the bound variable and writes to it during parse.
    // capture_default_str reads the variable at this moment, so the defaults shown by --help are
    // those ServerOptions was constructed with.
    app.add_option("--port", options.Port, "TCP game protocol port (0: any free port)")->capture_default_str();
    app.add_option("--http-port", options.HttpPort, "HTTP port for the server list, geo-IP and pictures")
        ->capture_default_str();
    // The flag has the opposite sense of options.HttpEnabled, so it lands in a local and is
    // inverted after parsing. Like the other locals bound below, it has to stay alive until parse
    // has run.
    bool noHttp = false;
    app.add_flag("--no-http", noHttp, "Serve no HTTP endpoints");
    app.add_option("--bind", options.Bind, "Address to listen on")->capture_default_str();
    app.add_option("--public-host", options.PublicHost, "Address the server list advertises (default: --bind)");
    app.add_option("--db", options.DatabasePath, "SQLite database file (default: DATA_DIR/server.sqlite3)");
    // default_str sets the text that --help prints and assigns nothing; the folder itself is
    // filled in after parsing if DataDir is still empty.
    app.add_option("--data-dir", options.DataDir, "Folder for the database and pictures")
        ->default_str(DefaultDataDir());
    app.add_option("--ports-file", options.PortsFile, "Write the bound game and HTTP ports to this file");
    // Range includes both ends, so 1 and 3600 are accepted while 0 is refused as a parse error.
    app.add_option("--auth-timeout-seconds", options.AuthTimeoutSeconds,
                   "Close a connection that has not authenticated after this long")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--frame-timeout-seconds", options.FrameTimeoutSeconds,
                   "Close a connection that leaves a frame incomplete for this long")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--http-request-seconds", options.HttpRequestTimeoutSeconds,
                   "Time one HTTP request gets, however its bytes trickle in")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--max-connections", options.MaxConnections, "Game connections open at once")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--max-unauthenticated", options.MaxUnauthenticated,
                   "Game connections that have not authenticated yet, at once; past it the address holding the most "
                   "of them loses its oldest")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--max-connections-per-address", options.MaxConnectionsPerAddress,
                   "Game connections one source address may hold")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--max-outbox-mib", options.MaxOutboxMebibytes,
                   "Memory all unread replies may hold together; past it the connection holding the most is closed")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--max-http-connections", options.MaxHttpConnections,
                   "HTTP connections at once; past it the one whose request has waited longest is closed")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    // 0 is refused here because it is the value --no-account-limit stores below.
    app.add_option("--accounts-per-minute", options.NewAccountsPerAddressPerMinute,
                   "New accounts one source address may create per minute")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    bool noAccountLimit = false;
    app.add_flag("--no-account-limit", noAccountLimit, "For tests: any number of new accounts from one address");
    std::string durability = "full";
    app.add_option("--db-sync", durability, "full: wait for the disk on every commit; normal: faster")
        ->check(CLI::IsMember({"full", "normal"}))
        ->capture_default_str();

    app.add_option("--match-seconds", options.MatchSeconds, "Length of a match")
        ->check(CLI::Range(5, 3600))
        ->capture_default_str();
    app.add_option("--bot-after", options.BotAfterSeconds, "Seconds of searching before a computer opponent joins")
        ->check(CLI::Range(0, 3600))
        ->capture_default_str();
    std::uint64_t seed = 0;
    // The option's handle is kept so that an absent --seed can be told from --seed 0, which the
    // variable alone cannot show.
    CLI::Option* seedOption = app.add_option("--seed", seed, "Random seed (default: random)");

    std::string versionOutcome = "auto";
    app.add_option("--version-outcome", versionOutcome,
                   "Answer to every application version: ok, recommended, force, or auto (compare with the "
                   "minimum and latest versions)")
        ->check(CLI::IsMember({"auto", "ok", "recommended", "force"}))
        ->capture_default_str();
    app.add_option("--min-version", options.MinimumVersion, "Older versions must update (with auto)");
    app.add_option("--latest-version", options.LatestVersion, "Older versions are told to update (with auto)");

    app.add_flag("--maintenance", options.UnderMaintenance, "The server list reports maintenance");
    app.add_option("--maintenance-message-en", options.MaintenanceMessageEnglish, "Maintenance text in English");
    app.add_option("--maintenance-message-fa", options.MaintenanceMessageFarsi, "Maintenance text in Farsi");
    app.add_option("--list-timeout", options.ServerListTimeoutSeconds, "Timeout the server list gives the probes")
        ->check(CLI::Range(1, 60))
        ->capture_default_str();
    app.add_option("--country", options.Country, "Country the geo-IP endpoint reports")->capture_default_str();
    app.add_option("--country-code", options.CountryCode, "Two-letter code the geo-IP endpoint reports")
        ->capture_default_str();
    app.add_flag("--geoip-fail", options.GeoIpFails, "The geo-IP endpoint reports a failed lookup");
    app.add_option("--ping-targets", options.PingTargets, "Addresses the client's internet check pings")
        ->delimiter(',');
    app.add_option("--ping-timeout-ms", options.PingTimeoutMilliseconds, "Time-out of one internet-check ping")
        ->check(CLI::Range(100, 60000))
        ->capture_default_str();

    std::vector<std::string> startingBoosters;
    // The delimiter splits the argument before the check runs, so "1:5,2:0" is checked as "1:5"
    // and then as "2:0".
    app.add_option("--starting-boosters", startingBoosters,
                   "For tests: ID:COUNT pairs a new account holds instead of the starting boosters")
        ->delimiter(',')
        ->check([](const std::string& pair) -> std::string {
            int id = 0, count = 0;
            char colon = 0;
            std::istringstream in(pair);
            // Reading the count up to the end of the text sets eof, so "3:5" passes while "3:5x"
            // stops early and fails. A number too large for int makes the extraction fail too,
            // which is why the std::stoi calls after parsing need no handler.
            if (!(in >> id >> colon >> count) || colon != ':' || !in.eof() || id <= 0 || count < 0)
                return "expected ID:COUNT with a positive id and a count of 0 or more, got " + pair;
            // An empty string tells CLI11 that the value is valid; other text is the error
            // message.
            return {};
        });
    app.add_option("--starting-trophies", options.StartingTrophies, "For tests: the trophies a new account holds")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    app.add_option("--free-booster-minutes", options.FreeBoosterMinutes, "Wait for a free booster")
        ->check(CLI::Range(0, 100000))
        ->capture_default_str();
    // Kept apart from options because 0 is a valid wait: whether the option was given decides, not
    // its value. The upper bound matches that of --free-booster-minutes, 100000 * 60 = 6000000
    // seconds.
    int freeBoosterSeconds = 0;
    CLI::Option* freeBoosterSecondsOption =
        app.add_option("--free-booster-seconds", freeBoosterSeconds,
                       "For tests: the wait for a free booster in seconds, instead of --free-booster-minutes")
            ->check(CLI::Range(0, 6000000));
    app.add_option("--ad-interval-minutes", options.AdIntervalMinutes, "Minutes between two rewarded adverts")
        ->check(CLI::Range(0, 1440))
        ->capture_default_str();
    app.add_option("--ads-per-day", options.AdsPerDay, "Rewarded adverts per day")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    app.add_option("--wheel-minutes", options.WheelIntervalMinutes, "Minutes between two wheel spins")
        ->check(CLI::Range(0, 100000))
        ->capture_default_str();

    bool trace = false;
    std::string logFile;
    app.add_flag("--trace", trace, "Also log every request");
    app.add_option("--log-file", logFile, "Also write the log to this file");

    try {
        // CallForHelp derives from ParseError, so its handler has to come first; in the other
        // order --help would be reported as an error and return 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // Prints the help text and returns 0, the exit code CLI11 gives a help request.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "quillmere-server: " << error.what() << '\n';
        return 2;
    }

    if (options.DataDir.empty())
        options.DataDir = DefaultDataDir();
    options.HttpEnabled = !noHttp;
    // Applied after parsing, so the flag wins over --accounts-per-minute wherever the two stand on
    // the command line.
    if (noAccountLimit)
        options.NewAccountsPerAddressPerMinute = 0;
    // The check on --db-sync lets through just "full" and "normal", so anything but "full" here
    // means "normal".
    options.DurableCommits = durability == "full";
    // An option converts to true when it appeared on the command line; otherwise options.Seed
    // keeps its initial state.
    if (*seedOption)
        options.Seed = seed;
    if (*freeBoosterSecondsOption)
        options.FreeBoosterSeconds = freeBoosterSeconds;
    for (const std::string& pair : startingBoosters) {
        // Checked when parsed: "ID:COUNT".
        const auto colon = pair.find(':');
        // For "3:5" the colon is at 1, so substr(0, 1) gives 3 and substr(2) gives 5. Pairs are
        // appended in the order given, and a repeated id is not merged here.
        options.StartingBoosters.push_back({std::stoi(pair.substr(0, colon)), std::stoi(pair.substr(colon + 1))});
    }
    // The last branch stands for "auto", the one remaining value the option's check accepts.
    options.Version = versionOutcome == "ok"            ? VersionOutcome::Ok
                      : versionOutcome == "recommended" ? VersionOutcome::Recommended
                      : versionOutcome == "force"       ? VersionOutcome::Force
                                                        : VersionOutcome::Auto;

    // Logging is set up before the runner is constructed, so that whatever it logs already follows
    // --trace and --log-file.
    Quillmere::Log::EnableTrace(trace);
    // No name means no file and is not an error; a name that cannot be opened stops the start
    // instead of running without the requested log.
    if (!logFile.empty() && !Quillmere::Log::SetFile(logFile)) {
        std::cerr << "quillmere-server: cannot write the log file " << logFile << '\n';
        return 2;
    }
    // The runner is a temporary that lives until Run has returned, and options outlives it.
    return Quillmere::Server::ServerRunner(options).Run();
}
