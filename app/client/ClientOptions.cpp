/*
 * Turns the command line into a ClientOptions, or into an exit code with the text to print. CLI11
 * writes flags and plain values straight into the options. Values whose absence matters go to
 * locals first and are copied after parsing, only where the option was given, so an empty optional
 * later means "not asked for". The helpers above the parser check or split the texts that CLI11
 * takes as plain strings. The first check that fails ends parsing with code 2 and a message, and
 * no options are returned.
 */
#include "app/client/ClientOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace Quillmere::App {

// Splits the text into host and port by one of two forms, then checks both parts together at the
// end. Nothing is looked up, so the host can be any text that is not empty.
std::optional<HostPort> ParseHostPort(const std::string& text) {
    std::string host;
    std::string port;
    if (!text.empty() && text.front() == '[') {
        // The bracket must be followed directly by a colon. In "[::1]:2023" the bracket closes at
        // index 4, so the host is the 3 characters from index 1, "::1", and the port starts at
        // index 6.
        auto close = text.find(']');
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':')
            return std::nullopt;
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
    } else {
        // The first and last colon must be the same one. An IPv6 address without brackets, such as
        // "::1:2023", is refused here because nothing tells where the address ends and the port
        // begins.
        auto colon = text.rfind(':');
        if (colon == std::string::npos || text.find(':') != colon)
            return std::nullopt;
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    // from_chars skips no spaces and stops at the first character that is no digit, so the end has
    // to be compared too: "80x" reads 80 but stops early. "70000" is read in full and fails the
    // range, and a number too large for an int comes back as an error.
    int value = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (host.empty() || port.empty() || error != std::errc{} || end != port.data() + port.size() || value < 1 ||
        value > 65535)
        return std::nullopt;
    return HostPort{host, value};
}

namespace {

// Empty pieces are dropped: "a,,b" gives "a" and "b", and "," gives an empty list, which the
// caller must handle.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ','))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

std::vector<std::string> ScreenNames() {
    std::vector<std::string> names;
    for (ScreenId screen : AllScreenIds)
        names.emplace_back(ScreenName(screen));
    return names;
}

// A parse error's text may run over several lines, while a usage error is reported as one.
std::string FirstLine(const std::string& text) {
    auto newline = text.find('\n');
    return newline == std::string::npos ? text : text.substr(0, newline);
}

} // namespace

// Works in three steps: declare the options, parse, then copy and cross-check. The option pointers
// kept from the first step tell the last one which options were given.
ParsedOptions ParseClientOptions(int argc, const char* const* argv) {
    ClientOptions options;
    CLI::App app{"Quillmere: the game client"};
    app.set_version_flag("--version", QUILLMERE_VERSION_STRING);

    // Stays as it is when --market is not given, so the choice after parsing needs no test for the
    // option.
    std::string market = "CafeBazaar";
    std::string fallback, server, dataDir, geoIp, pingTargets, deviceId, logFile, screenshot, exitOnScreen, language;
    double exitAfter = 0, screenshotAt = 0, backKeyAt = 0;

    app.add_flag("--headless", options.Headless, "No window and no audio device");
    auto* dataDirOption = app.add_option("--data-dir", dataDir, "Directory for everything the client keeps");
    app.add_option("--market", market, "The build's store")
        ->check(CLI::IsMember({"CafeBazaar", "GooglePlayStore", "Myket"}));
    app.add_option("--server-list", options.ServerLists, "Server-list endpoint (repeatable, tried in order)");
    auto* fallbackOption = app.add_option("--fallback-server", fallback, "HOST:PORT used when none is stored");
    auto* localOption = app.add_flag("--local", options.Local, "Connect to 127.0.0.1:2023 without discovery");
    auto* serverOption = app.add_option("--server", server, "Connect to HOST:PORT without discovery");
    // Giving both is a parse error, so at most one of the two decides the address.
    localOption->excludes(serverOption);
    app.add_flag("--manual-connect", options.ManualConnect, "Show the manual-connect controls");
    auto* geoIpOption = app.add_option("--geoip-url", geoIp, "Base address of the geo-IP service");
    auto* pingOption = app.add_option("--ping-targets", pingTargets, "ADDR[,ADDR...] for the internet check");
    auto* deviceOption = app.add_option("--device-id", deviceId, "The device's unique identifier");
    app.add_flag("--autoplay", options.Autoplay, "A bot plays through the buttons");
    app.add_option("--matches", options.Matches, "With --autoplay: exit 0 after N matches")
        ->check(CLI::NonNegativeNumber);
    auto* exitOption =
        app.add_option("--exit-after", exitAfter, "Exit with code 3 if not done by then")->check(CLI::PositiveNumber);
    app.add_flag("--trace", options.Trace, "Add [trace] lines for scripts");
    auto* logOption = app.add_option("--log-file", logFile, "Also write every log line to FILE");
    auto* screenshotOption = app.add_option("--screenshot", screenshot, "Save the window as PNG");
    auto* screenshotAtOption =
        app.add_option("--screenshot-at", screenshotAt, "When to save the screenshot")->check(CLI::NonNegativeNumber);
    // Only names that ScreenName produces pass, so the conversion back to an identifier after
    // parsing starts from a known name.
    auto* exitOnScreenOption = app.add_option("--exit-on-screen", exitOnScreen, "Exit 0 once this screen has loaded")
                                   ->check(CLI::IsMember(ScreenNames()));
    auto* backKeyOption = app.add_option("--back-key-at", backKeyAt, "Press the back key once at that time")
                              ->check(CLI::NonNegativeNumber);
    std::string after;
    std::vector<std::string> presses;
    auto* afterOption = app.add_option("--after", after,
        "Count --screenshot-at and --press from the first trace line starting with this text");
    app.add_option("--press", presses,
        "PATH@SECONDS: press the button whose node path ends with PATH, SECONDS after the start (or after the "
        "--after line); works in the window and with --headless alike (repeatable)");
    app.add_flag("--exit-after-screenshot", options.ExitAfterScreenshot, "Exit 0 once the screenshot is saved");
    auto* languageOption = app.add_option("--language", language, "Store this language before starting")
                               ->check(CLI::IsMember({"English", "Farsi"}));
    double pauseAt = 0;
    std::string record, replay;
    auto* recordOption = app.add_option("--record", record,
        "Write everything that enters this session to FILE, for a bug report (see --replay)");
    app.add_flag("--record-private", options.RecordPrivate,
        "With --record: keep the device identifier, host name and e-mail address in the recording instead of "
        "stand-ins");
    auto* replayOption = app.add_option("--replay", replay,
        "Run a recorded session again without the network; exit 4 at the first request that differs, "
        "2 for a file that is cut short, damaged or of another version");
    // The frame loop divides the played time by this, so zero must not get through. At 2, four
    // recorded seconds take two. The captured default appears in the help text.
    app.add_option("--replay-speed", options.ReplaySpeed, "With --replay in the window: times real time")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    auto* pauseOption = app.add_option("--pause-at", pauseAt, "Go to the background at that time (seconds)")
                            ->check(CLI::NonNegativeNumber);
    app.add_option("--pause-for", options.PauseForSeconds, "Seconds in the background after --pause-at")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // Needed both ways, so that either option alone is a parse error. The copying below can then
    // test one of them and take both values.
    screenshotOption->needs(screenshotAtOption);
    screenshotAtOption->needs(screenshotOption);

    // Help and version requests are thrown as exceptions derived from ParseError. They have to be
    // caught before it, or they would end as usage errors with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {std::nullopt, 0, QUILLMERE_VERSION_STRING};
    } catch (const CLI::ParseError& error) {
        return {std::nullopt, 2, "quillmere: " + FirstLine(error.what())};
    }

    // Starts at 1 to leave out the program's name. Taken from argv, not from the parsed values, so
    // that the order and spelling stay as given.
    for (int i = 1; i < argc; ++i)
        options.Arguments.emplace_back(argv[i]);
    // An option pointer converts to true when the option appeared on the command line, whatever
    // its value.
    if (*recordOption)
        options.Record = record;
    if (*replayOption)
        options.Replay = replay;
    if (options.Record && options.Replay)
        return {std::nullopt, 2, "quillmere: --record and --replay cannot be used together"};
    // The membership check lets only three names through, so the last branch stands for CafeBazaar
    // alone.
    options.Market = market == "GooglePlayStore" ? Models::Market::GooglePlayStore
                     : market == "Myket"         ? Models::Market::Myket
                                                 : Models::Market::CafeBazaar;
    if (*dataDirOption)
        options.DataDir = dataDir;
    if (*fallbackOption) {
        // A failed parse leaves the optional empty, which would look the same as an option not
        // given, so it has to be reported right here.
        options.FallbackServer = ParseHostPort(fallback);
        if (!options.FallbackServer)
            return {std::nullopt, 2, "quillmere: --fallback-server needs HOST:PORT with a port in 1-65535"};
    }
    if (*serverOption) {
        options.Server = ParseHostPort(server);
        if (!options.Server)
            return {std::nullopt, 2, "quillmere: --server needs HOST:PORT with a port in 1-65535"};
    }
    if (*geoIpOption)
        options.GeoIpUrl = geoIp;
    if (*pingOption) {
        // Set only when the option is given; otherwise the settings keep their own targets. A text
        // of commas alone leaves no address and is refused.
        options.PingTargets = SplitCommas(pingTargets);
        if (options.PingTargets->empty())
            return {std::nullopt, 2, "quillmere: --ping-targets needs at least one address"};
    }
    if (*deviceOption) {
        if (deviceId.empty())
            return {std::nullopt, 2, "quillmere: --device-id must not be empty"};
        options.DeviceId = deviceId;
    }
    if (*exitOption)
        options.ExitAfterSeconds = exitAfter;
    if (*logOption)
        options.LogFile = logFile;
    if (*exitOnScreenOption)
        options.ExitOnScreen = ScreenIdFromName(exitOnScreen);
    if (*backKeyOption)
        options.BackKeyAtSeconds = backKeyAt;
    if (*pauseOption)
        options.PauseAtSeconds = pauseAt;
    // The time was given too, since neither screenshot option parses without the other.
    if (*screenshotOption) {
        options.ScreenshotFile = screenshot;
        options.ScreenshotAtSeconds = screenshotAt;
    }
    if (*languageOption)
        options.Language = language;
    if (*afterOption)
        options.After = after;
    for (const std::string& press : presses) {
        const auto at = press.rfind('@');
        char* end = nullptr;
        // Without an '@' strtod is not called and end stays null, so the check below must test end
        // before reading through it.
        const double seconds = at == std::string::npos ? -1 : std::strtod(press.c_str() + at + 1, &end);
        // Text after the number, as in "Play@2s", leaves end short of the terminator and is
        // refused. The negated comparison also catches "nan", which strtod accepts and which a
        // test for less than zero would let through.
        if (at == std::string::npos || at == 0 || !end || *end != '\0' || !(seconds >= 0))
            return {std::nullopt, 2, "quillmere: --press wants PATH@SECONDS, not " + press};
        options.Presses.push_back({press.substr(0, at), seconds});
    }
    // An empty message and code 0 go with the options.
    return {options, 0, {}};
}

} // namespace Quillmere::App
