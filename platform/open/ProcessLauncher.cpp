/*
 * Finds programs on PATH and starts them without waiting, keeping the process ids of running
 * children in one list guarded by a mutex. Start calls CollectEnded first, so the list shrinks as
 * later programs are started.
 */
#include "platform/open/ProcessLauncher.h"

#include "engine/support/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Quillmere::Platform {
namespace {

std::mutex childrenMutex;
// Hold childrenMutex while using the returned list.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

} // namespace

std::optional<std::string> ProcessLauncher::FindOnPath(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos)
        return std::nullopt;
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size()) {
        // The last entry has no colon after it, so the end is capped at the length. For
        // "/bin:/usr/bin" the ends are 4 and 13, and start then becomes 14, which stops the loop.
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::string directory = directories.substr(start, end - start);
        start = end + 1;
        if (directory.empty() || directory.front() != '/')
            continue; // relative PATH entries would make the result depend on the working directory
        const std::string candidate = directory + "/" + program;
        // Directories can carry the execute permission too, hence the test for a regular file.
        if (::access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate))
            return candidate;
    }
    return std::nullopt;
}

std::optional<pid_t> ProcessLauncher::Start(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return std::nullopt;
    // Must come before the lock below: CollectEnded takes the same mutex, which is not recursive.
    CollectEnded();
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    pid_t child = 0;
    const int failure = ::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (failure != 0) {
        Log::Error("Cannot start " + arguments[0] + ": " + std::strerror(failure));
        return std::nullopt;
    }
    std::lock_guard lock(childrenMutex);
    Children().push_back(child);
    return child;
}

int ProcessLauncher::CollectEnded() {
    std::lock_guard lock(childrenMutex);
    auto& children = Children();
    std::erase_if(children, [](pid_t child) {
        int status = 0;
        const pid_t result = ::waitpid(child, &status, WNOHANG);
        // A child still running gives 0 and stays listed. ECHILD means there is no such child left
        // to wait for, so its entry is dropped as well.
        return result == child || (result < 0 && errno == ECHILD);
    });
    return static_cast<int>(children.size());
}

} // namespace Quillmere::Platform
