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

// A window picture saved on the first frame drawn Seconds after a trace line starting with Trace.
struct TraceScreenshot {
    std::string Trace;
    double Seconds = 0;
    std::string File;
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
    std::vector<TraceScreenshot> TraceScreenshots;
    // Exit 0 once the screenshot is saved.
    bool ExitAfterScreenshot = false;
    // Press the back key once, this many seconds after the start (scripts and end-to-end tests).
    std::optional<double> BackKeyAtSeconds;
    // Reports the application paused at that time and resumed PauseForSeconds later, as the platform does
    // when the game goes to the background and comes back.
    std::optional<double> PauseAtSeconds;
    double PauseForSeconds = 3;
    // Writes the session's inputs to this file; RecordPrivate keeps the device identifier in it.
    std::optional<std::string> Record;
    bool RecordPrivate = false;
    // Runs the recorded session in this file again, without the network.
    std::optional<std::string> Replay;
    double ReplaySpeed = 1;
    // The arguments as given (without the program's name), as a recording keeps them.
    std::vector<std::string> Arguments;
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
