#pragma once
// The matches scenario: many players, each in a match of its own against the computer, moving about once a
// second until their matches end; with the server's tick lateness and game-thread load when it runs here.

#include "bench/server/LoadSettings.h"

namespace Quillmere::Server {
class ServerRunner;
}

namespace Quillmere::Load {

// server: the server started by the tool, or null for one given by its port (then its game thread's load is known
// with its process id, and its tick lateness not at all).
int RunMatches(const Settings& settings, Server::ServerRunner* server);

} // namespace Quillmere::Load
