#include "tests/server/ServerProcess.h"

#include <fmt/format.h>

#include <csignal>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Quillmere::Server::Testing {
namespace {

using namespace std::chrono_literals;

// Long enough for a sanitizer build to open its database; a server that has not bound by then has failed.
constexpr auto StartWait = 20s;
constexpr auto StopWait = 10s;

} // namespace

ServerProcess::ServerProcess(const std::filesystem::path& dataDir, const std::filesystem::path& database,
                             const std::vector<std::string>& moreArguments, int openFiles)
    : portsFile(dataDir / "ports"), logFile(dataDir / "server.log") {
    std::error_code ignored;
    std::filesystem::remove(portsFile, ignored);

    std::vector<std::string> arguments = {
        QUILLMERE_SERVER_BINARY,
        "--bind", "127.0.0.1",
        "--port", "0",
        "--http-port", "0",
        "--db", database.string(),
        "--data-dir", dataDir.string(),
        "--ports-file", portsFile.string(),
    };
    arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
    // prlimit runs the server in its own process (it executes it), so the child's id stays the server's.
    if (openFiles > 0)
        arguments.insert(arguments.begin(), {"/usr/bin/prlimit", fmt::format("--nofile={0}:{0}", openFiles)});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        child = -1;
        return;
    }

    const auto deadline = std::chrono::steady_clock::now() + StartWait;
    while (port == 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            child = -1;
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return;
        }
        // The file is renamed into place whole, so either both lines are there or none.
        std::ifstream file(portsFile);
        std::string gameWord;
        std::string httpWord;
        int game = 0;
        int http = 0;
        if (file >> gameWord >> game >> httpWord >> http && gameWord == "game" && httpWord == "http" && game > 0 &&
            game < 65536 && http >= 0 && http < 65536) {
            port = static_cast<std::uint16_t>(game);
            httpPort = static_cast<std::uint16_t>(http);
        } else {
            std::this_thread::sleep_for(20ms);
        }
    }
}

ServerProcess::~ServerProcess() {
    Stop(SIGKILL);
}

std::string ServerProcess::Output() const {
    std::ifstream in(logFile);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int ServerProcess::Stop(int signal) {
    // The guard also matters for kill itself, which treats -1 as every process the caller may
    // signal.
    if (child <= 0)
        return -1;
    ::kill(child, signal);
    // A process that ignores a polite signal is killed after a while, so that no test waits for ever.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + StopWait;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    child = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace Quillmere::Server::Testing
