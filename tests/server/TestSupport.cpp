#include "tests/server/TestSupport.h"

#include "engine/support/Log.h"

#include <atomic>
#include <random>

#include <unistd.h>

namespace Quillmere::Server::Testing {

TemporaryFolder::TemporaryFolder() {
    static std::atomic<int> counter{0};
    std::random_device device;
    path = std::filesystem::temp_directory_path() /
           ("quillmere-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
            std::to_string(device()));
    std::filesystem::create_directories(path);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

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
