#pragma once
// Application-wide settings and notifications of the current world: background pause and resume,
// running in the background, the frame-rate cap, the screen-sleep setting, closing and quitting.

#include "engine/scene/Event.h"

#include <functional>

namespace Quillmere::Engine {

// The values behind the facade; one per world.
struct ApplicationState {
    bool paused = false;
    bool runInBackground = true;
    int targetFrameRate = 60;
    int sleepTimeout = -2;
    bool quitRequested = false;
    int exitCode = 0;
    Event<bool> onPause;
    Event<> onQuit;
    std::function<void()> closeGuard;
};

class Application {
public:
    // Screen-sleep values, as the platform understands them; any positive value is seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // Called by the backend (or a test) when the application goes to or returns from the background.
    // A change is told to every live component (OnApplicationPause) and to OnPause subscribers.
    static void NotifyPause(bool paused);
    static bool IsPaused();
    static Event<bool>& OnPause();

    // Whether frames keep running while paused.
    static void SetRunInBackground(bool run);
    static bool RunInBackground();

    // Frames per second on the real clock; zero or less runs uncapped.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();

    static void SetSleepTimeout(int value);
    static int SleepTimeout();

    // Ends the frame loop after the current frame.
    static void Quit(int exitCode = 0);
    static bool QuitRequested();
    static int ExitCode();
    static Event<>& OnQuit();

    // The player closed the window: quits, unless a guard is set, which asks first and quits if told to.
    static void RequestClose();
    // Set while closing must be asked about (a match running); an empty guard restores quitting at once.
    static void SetCloseGuard(std::function<void()> guard);
};

} // namespace Quillmere::Engine
