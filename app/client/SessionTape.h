#pragma once
// The command line's side of recording and replaying a session: the options a replay runs with, taken from
// the recording, and the start of a recording.

#include "app/client/ClientOptions.h"
#include "client/replay/SessionReplay.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quillmere::App {

struct ReplayStart {
    std::unique_ptr<Replay::SessionReplay> Session;
    ClientOptions Options;
    std::string Error; // why the file cannot be replayed; empty when it can
};

// Reads and checks the recording named by given.Replay. The replay runs the recorded command line, with
// the device identifier it recorded, but without anything that real time drives (time-outs, the script,
// the back key, going to the background), without recording, and in the window or headless as given.
ReplayStart LoadReplay(const ClientOptions& given);

// A seed for the shared random source of a recorded session.
std::uint64_t FreshSeed();

// The arguments one a line, as a recording keeps them.
std::string JoinArguments(const std::vector<std::string>& arguments);

} // namespace Quillmere::App
