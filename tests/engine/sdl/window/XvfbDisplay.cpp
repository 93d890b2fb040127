/*
 * Starts Xvfb as a child process, reads the display number from a pipe, points the environment at
 * it and then opens SDL's video once as a trial. The result is kept in one state shared by the
 * whole process, so only the first call to Ensure() does this work and later calls, even after a
 * failure, return the stored answer.
 */
#include "XvfbDisplay.h"

#include "engine/sdl/LeakCheck.h"

#include <SDL.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace Quillmere::Engine::Sdl::Testing {
namespace {

struct State {
    bool Tried = false;
    bool Ready = false;
    std::string Problem;
    pid_t Server = -1;
};

State& Shared() {
    static State state;
    return state;
}

void StopServer() {
    State& state = Shared();
    if (state.Server <= 0)
        return;
    kill(state.Server, SIGTERM);
    int status = 0;
    // Waits for the server to be gone and collects it, so that no zombie process stays behind.
    waitpid(state.Server, &status, 0);
    // Makes a second call do nothing, as when a failed start has stopped the server and the exit
    // handler runs later.
    state.Server = -1;
}

bool StartServer(std::string& problem) {
    int fds[2];
    if (pipe(fds) != 0) {
        problem = "cannot make a pipe for Xvfb";
        return false;
    }
    const std::string fd = std::to_string(fds[1]);
    const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
        "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the write end, under the number passed to -displayfd.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that dies ends the read at once instead of leaving
    // it to the timeout.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        problem = "Xvfb is not installed (Debian package xvfb)";
        return false;
    }
    Shared().Server = pid;
    // The shared state was constructed before this registration, so at exit the handler runs
    // before the state is destroyed.
    std::atexit(StopServer);
    // Xvfb writes the display number it took once it accepts connections.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // The limit holds for each wait, not for the whole number.
    while (poll(&wait, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        problem = "Xvfb did not start within 10 seconds";
        StopServer();
        return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

} // namespace

bool XvfbDisplay::Ensure() {
    State& state = Shared();
    if (state.Tried)
        return state.Ready;
    state.Tried = true;
    const bool useGiven = std::getenv("QUILLMERE_TEST_USE_DISPLAY") && std::getenv("DISPLAY");
    if (!useGiven && !StartServer(state.Problem)) {
        state.Problem = "no display for the window tests: " + state.Problem;
        return false;
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    LeakCheck::KeepSystemLibrariesLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.Problem = std::string("SDL cannot open the display: ") + SDL_GetError();
        return false;
    }
    // Closed again, since this was only a trial and each backend starts SDL itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.Ready = true;
    return true;
}

const std::string& XvfbDisplay::Problem() { return Shared().Problem; }

} // namespace Quillmere::Engine::Sdl::Testing
