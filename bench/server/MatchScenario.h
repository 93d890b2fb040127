#pragma once
// The matches scenario: many players, each in a match of its own against the computer, moving about once a
// second until their matches end; with the server's tick lateness and game-thread load when it runs here.

#include "bench/server/LoadSettings.h"

namespace Quillmere::Server {
class ServerRunner;
}

namespace Quillmere::Load {

// server: the server started by the tool, or null for one given by its port (then only reply times are known).
int RunMatches(const Settings& settings, Server::ServerRunner* server);

} // namespace Quillmere::Load
