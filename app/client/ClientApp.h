#pragma once
// One run of the client: logging, the data directory, platform services, the world and its frame loop,
// the first screen, and the exit rules of the command line (done, time-out).

#include "app/client/ClientOptions.h"

namespace Quillmere::Replay {
class SessionReplay;
}

namespace Quillmere::App {

// Exit codes of the command line.
enum class ExitCode { Done = 0, Failure = 1, BadUsage = 2, TimedOut = 3, ReplayMismatch = 4 };

class ClientApp {
public:
    explicit ClientApp(ClientOptions options);
    int Run();

private:
    int RunSession(Replay::SessionReplay* replay);

    ClientOptions options;
};

} // namespace Quillmere::App
