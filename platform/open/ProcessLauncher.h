#pragma once
// Starts helper programs (xdg-open, notify-send) from an argument vector, never through a shell.

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Quillmere::Platform {

class ProcessLauncher {
public:
    // The full path of a program found on PATH, if any.
    static std::optional<std::string> FindOnPath(const std::string& program);
    // Starts the program (arguments[0] is its name or path) without waiting for it. Ended children are
    // collected on later calls, so none is left behind as a zombie while the client runs.
    static std::optional<pid_t> Start(const std::vector<std::string>& arguments);
    // Collects ended children started here; returns how many are still running.
    static int CollectEnded();
};

} // namespace Quillmere::Platform
