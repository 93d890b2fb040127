/*
 * Turns a recorded session back into options that can be run, and supplies the seed and the
 * argument text for a new recording. LoadReplay reads the file, parses the command line kept in
 * it, then lays the present run's choices over the result.
 */
#include "app/client/SessionTape.h"

#include "client/replay/SessionFile.h"

#include <chrono>
#include <sstream>

namespace Quillmere::App {

// given.Replay must hold a value. On failure Error is set and Session is null.
ReplayStart LoadReplay(const ClientOptions& given) {
    ReplayStart start;
    Replay::SessionFile::ReadResult read = Replay::SessionFile::ReadFile(*given.Replay);
    if (!read.Error.empty()) {
        start.Error = "cannot replay " + *given.Replay + ": " + read.Error;
        return start;
    }
    start.Session = std::make_unique<Replay::SessionReplay>(std::move(read.Inputs));

    // The parser expects the program name first, as in argv, so one is put ahead of the recorded
    // arguments.
    std::vector<std::string> arguments{"quillmere"};
    std::istringstream lines(start.Session->CommandLine());
    for (std::string line; std::getline(lines, line);)
        arguments.push_back(line);
    // These pointers lead into the strings of arguments, which must not grow or change until
    // parsing is done.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    ParsedOptions parsed = ParseClientOptions(static_cast<int>(argv.size()), argv.data());
    if (!parsed.Options) {
        start.Error = "cannot replay " + *given.Replay + ": its command line does not parse: " + parsed.Message;
        start.Session.reset();
        return start;
    }
    ClientOptions options = std::move(*parsed.Options);
    options.Headless = given.Headless;
    options.Trace = options.Trace || given.Trace;
    options.LogFile = given.LogFile;
    options.DataDir = given.DataDir;
    options.ScreenshotFile = given.ScreenshotFile;
    options.ScreenshotAtSeconds = given.ScreenshotAtSeconds;
    options.ReplaySpeed = given.ReplaySpeed;
    options.ExitAfterSeconds.reset();
    options.BackKeyAtSeconds.reset();
    options.PauseAtSeconds.reset();
    options.Presses.clear();
    options.After.reset();
    options.Record.reset();
    options.Replay = given.Replay;
    // An empty recorded identifier becomes no value at all, not an empty one.
    options.DeviceId = start.Session->DeviceIdentifier();
    if (options.DeviceId->empty())
        options.DeviceId.reset();
    start.Options = std::move(options);
    return start;
}

std::uint64_t FreshSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Each argument ends with a newline, the form LoadReplay splits: "--a" and "b" become "--a\nb\n"
// and come back as two.
std::string JoinArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments)
        text += argument + "\n";
    return text;
}

} // namespace Quillmere::App
