#pragma once
// The real quillmere-server executable as a child process, on loopback with free ports, so that a test can
// kill it outright and start it again on the same files.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Quillmere::Server::Testing {

class ServerProcess {
public:
    // Starts the binary on loopback with free ports, the data folder and database given and any further
    // arguments (each flag may appear once), and waits (bounded) until it reports its ports. Port() stays 0
    // when it did not start; ExitCode() then tells how it ended. A positive openFiles starts it with that
    // limit on open files, soft and hard, so that it cannot raise it.
    ServerProcess(const std::filesystem::path& dataDir, const std::filesystem::path& database,
                  const std::vector<std::string>& moreArguments = {}, int openFiles = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    std::uint16_t Port() const { return port; }
    pid_t Pid() const { return child; }
    std::uint16_t HttpPort() const { return httpPort; }
    // The exit code of a process that ended while starting; -1 while it runs or when a signal ended it.
    int ExitCode() const { return exitCode; }
    // Everything the process wrote to standard output and error, for failure messages.
    std::string Output() const;

    // Sends the signal and waits for the process: its exit code, or -1 when a signal ended it.
    int Stop(int signal);

private:
    std::filesystem::path portsFile;
    std::filesystem::path logFile;
    pid_t child = -1;
    std::uint16_t port = 0;
    std::uint16_t httpPort = 0;
    int exitCode = -1;
};

} // namespace Quillmere::Server::Testing
