#pragma once
// One run of the client: logging, the data directory, platform services, the world and its frame loop,
// the first screen, and the exit rules of the command line (done, time-out).

#include "app/client/ClientOptions.h"

namespace Quillmere::App {

// Exit codes of the command line.
enum class ExitCode { Done = 0, Failure = 1, BadUsage = 2, TimedOut = 3 };

class ClientApp {
public:
    explicit ClientApp(ClientOptions options);
    int Run();

private:
    ClientOptions options;
};

} // namespace Quillmere::App
