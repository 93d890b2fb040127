#include "engine/scene/Application.h"

#include "engine/scene/World.h"
#include "engine/support/InputRecorder.h"

namespace Quillmere::Engine {
namespace {

ApplicationState& State() {
    // Without a world the settings still hold, so start-up code may set them before the world exists.
    static ApplicationState detached;
    World* world = World::Current();
    return world ? world->GetApp() : detached;
}

} // namespace

void Application::NotifyPause(bool paused) {
    // Every pause and resume enters here, from the backend or the session's script; a replay has to know
    // whether it came before a frame (which a stopped world then does not run) or within one.
    if (InputRecorder* recorder = InputRecorder::Active()) {
        const World* world = World::Current();
        const bool betweenFrames = !world || !world->InFrame();
        recorder->Record({InputKind::Pause, 0, betweenFrames ? 1 : 0, paused ? 1 : 0, {}, {}});
    }
    ApplicationState& state = State();
    state.paused = paused;
    // Every report is passed on, repeated ones too: receivers decide what a change is.
    if (World* world = World::Current())
        world->BroadcastPause(paused);
    state.onPause.Invoke(paused);
}

bool Application::IsPaused() { return State().paused; }
Event<bool>& Application::OnPause() { return State().onPause; }
void Application::SetRunInBackground(bool run) { State().runInBackground = run; }
bool Application::RunInBackground() { return State().runInBackground; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }
int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetSleepTimeout(int value) { State().sleepTimeout = value; }
int Application::SleepTimeout() { return State().sleepTimeout; }

void Application::Quit(int exitCode) {
    ApplicationState& state = State();
    if (state.quitRequested)
        return;
    state.quitRequested = true;
    state.exitCode = exitCode;
    state.onQuit.Invoke();
}

bool Application::QuitRequested() { return State().quitRequested; }
int Application::ExitCode() { return State().exitCode; }
Event<>& Application::OnQuit() { return State().onQuit; }

void Application::RequestClose() {
    ApplicationState& state = State();
    if (state.closeGuard && !state.quitRequested) {
        // A copy: the guard may replace itself while it runs.
        const std::function<void()> guard = state.closeGuard;
        guard();
        return;
    }
    Quit(0);
}

void Application::SetCloseGuard(std::function<void()> guard) { State().closeGuard = std::move(guard); }

} // namespace Quillmere::Engine
