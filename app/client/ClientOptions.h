#pragma once
// The client's command line, exactly as the project's command-line page fixes it.

#include "client/common/ScreenId.h"
#include "messages/ConnectionMessages.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillmere::App {

struct HostPort {
    std::string Host;
    int Port = 0;
};

// A button pressed by the session script: its node path's end, and when (seconds from the anchor).
struct ScriptedPress {
    std::string Path;
    double Seconds = 0;
};

struct ClientOptions {
    bool Headless = false;
    std::optional<std::string> DataDir;
    Models::Market Market = Models::Market::CafeBazaar;
    std::vector<std::string> ServerLists;          // replaces the built-in endpoints when not empty
    std::optional<HostPort> FallbackServer;
    bool Local = false;                            // 127.0.0.1:2023, no discovery
    std::optional<HostPort> Server;                // the same path with this address
    bool ManualConnect = false;
    std::optional<std::string> GeoIpUrl;
    std::optional<std::vector<std::string>> PingTargets;
    std::optional<std::string> DeviceId;
    bool Autoplay = false;
    int Matches = 0;
    std::optional<double> ExitAfterSeconds;
    bool Trace = false;
    std::optional<std::string> LogFile;
    std::optional<std::string> ScreenshotFile;
    std::optional<double> ScreenshotAtSeconds;
    // Exit 0 once this screen has loaded (scripts and end-to-end tests).
    std::optional<ScreenId> ExitOnScreen;
    // "English" or "Farsi": stored as the language preference before the client starts (scripts, screenshots).
    std::optional<std::string> Language;
    // The screenshot time and the presses count from the first trace line starting with this text.
    std::optional<std::string> After;
    std::vector<ScriptedPress> Presses;
    // Exit 0 once the screenshot is saved.
    bool ExitAfterScreenshot = false;
    // Press the back key once, this many seconds after the start (scripts and end-to-end tests).
    std::optional<double> BackKeyAtSeconds;
    // Reports the application paused at that time and resumed PauseForSeconds later, as the platform does
    // when the game goes to the background and comes back.
    std::optional<double> PauseAtSeconds;
    double PauseForSeconds = 3;
};

// The outcome of parsing: options, or an exit (help printed: code 0; bad usage: code 2 with one line).
struct ParsedOptions {
    std::optional<ClientOptions> Options;
    int ExitCode = 0;
    std::string Message; // for stdout (help) or stderr (usage error)
};

ParsedOptions ParseClientOptions(int argc, const char* const* argv);

// "host:port" with a port in 1..65535; IPv6 literals in brackets ("[::1]:2023").
std::optional<HostPort> ParseHostPort(const std::string& text);

} // namespace Quillmere::App
