#pragma once
// Shared fixtures of the server tests: a clock that moves only when told and a server on loopback; the
// temporary directory is the one every test folder shares.

#include "server/Clock.h"
#include "server/ServerOptions.h"
#include "server/ServerRunner.h"
#include "tests/support/TemporaryDirectory.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Quillmere::Server::Testing {

using TestSupport::TemporaryDirectory;

class ManualClock final : public Clock {
public:
    explicit ManualClock(UnixSeconds start) : now(start) {}
    UnixSeconds Now() const override { return now; }
    void Advance(UnixSeconds seconds) { now += seconds; }
    void Set(UnixSeconds moment) { now = moment; }

private:
    UnixSeconds now;
};

// Options for a server on 127.0.0.1 with free ports, a fixed seed and its files in folder.
ServerOptions LoopbackOptions(const std::filesystem::path& folder);

// A server running on a thread of its own for the length of a test.
class RunningServer {
public:
    explicit RunningServer(ServerOptions options);
    ~RunningServer();
    bool Started() const { return started; }
    std::uint16_t GamePort() const { return runner->GamePort(); }
    std::uint16_t HttpPort() const { return runner->HttpPort(); }

private:
    std::unique_ptr<ServerRunner> runner;
    bool started = false;
};

} // namespace Quillmere::Server::Testing
