#include "tests/server/TestSupport.h"

#include "engine/support/Log.h"

namespace Quillmere::Server::Testing {

ServerOptions LoopbackOptions(const std::filesystem::path& folder) {
    ServerOptions options;
    options.Bind = "127.0.0.1";
    options.Port = 0;
    options.HttpPort = 0;
    options.HttpEnabled = false;
    options.DataDir = folder.string();
    options.Seed = 7;
    // Tests need no disk flush on each commit; the kill test uses the default.
    options.DurableCommits = false;
    return options;
}

RunningServer::RunningServer(ServerOptions options) : runner(std::make_unique<ServerRunner>(std::move(options))) {
    Log::SetConsole(false);
    started = runner->Start();
    if (started)
        runner->RunInBackground();
}

RunningServer::~RunningServer() {
    runner->Stop();
}

} // namespace Quillmere::Server::Testing
