#pragma once
// The owner of one scene and its frame. A frame (Step) runs these passes in order:
//   1. the clock advances (frame count, game time, delta)
//   2. frame systems with order < 0 (backend events, early systems), last of them input (FrameOrder::Input):
//   3.   queued pointer, key and text events; clicks reach the front-most button
//   4. Start of components that became live since the last frame
//   5. Update(dt) of live, enabled components that override it
//   6. routines whose wait is over, due Invoke calls, delayed destructions falling due
//   7. frame systems with 0 <= order < FrameOrder::Late (animation, tweens)
//   8. end of frame: pending destructions, then a requested screen switch (and its destructions)
//      and a retry of settings that could not be saved (Preferences::RetryPending)
//   9. frame systems with order >= FrameOrder::Late (rendering)
// Every call from these passes into game code is guarded (Guard.h): an exception is logged and ends that
// call alone. One world is current at a time (the latest constructed, or the one made current); the static
// facades (Screens, Application, Input, Clock::LocalNow) act on it. The world owns its tween, animation and
// audio pumps (AdoptSystem), so nothing of the engine's own sits in the scene tree.

#include "engine/scene/Application.h"
#include "engine/time/Clock.h"
#include "engine/scene/FrameSystem.h"
#include "engine/support/Math.h"
#include "engine/scene/Node.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace Quillmere::Engine {

class RoutineScheduler;
class ScreenManager;
class DrawLayer;

class World {
public:
    enum class ClockMode { Virtual, Real };

    explicit World(ClockMode mode = ClockMode::Virtual);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Destroys every node, the screen's and the persistent ones, now: OnDisable and OnDestroy run while the
    // services the components use (preferences, platform, connection) are still there. The owner calls it
    // before closing those; the destructor does it otherwise. Afterwards the world holds no node and runs no
    // frame. Idempotent.
    void TearDown();

    static World* Current();
    void MakeCurrent();

    ClockMode Mode() const { return mode; }
    Clock& GetClock() { return clock; }
    const Clock& GetClock() const { return clock; }
    std::int64_t FrameCount() const { return clock.FrameCount(); }
    // True while Step runs a frame; work requested between frames belongs to the next frame.
    bool InFrame() const { return inFrame; }

    // The active screen's nodes live under the screen root; process-wide singletons under the persistent
    // root, which survives screen switches.
    Node& ScreenRoot() { return *screenRoot; }
    Node& PersistentRoot() { return *persistentRoot; }
    // Moves a node under the persistent root.
    void MakePersistent(Node* node);
    // Searches the screen, then the persistent root (inactive nodes too).
    Node* Find(std::string_view nameOrPath) const;

    void AddSystem(FrameSystem* system, int order);
    void RemoveSystem(FrameSystem* system);
    // A system the world owns: it lives until the world's nodes are gone. Returns the system.
    template <class T>
    T* AdoptSystem(std::unique_ptr<T> system, int order) {
        T* raw = system.get();
        ownedSystems.push_back(std::move(system));
        AddSystem(raw, order);
        return raw;
    }
    // The first owned system of this type, or null.
    template <class T>
    T* FindSystem() const {
        for (auto& owned : ownedSystems)
            if (auto* found = dynamic_cast<T*>(owned.get()))
                return found;
        return nullptr;
    }

    // Runs one frame lasting `deltaSeconds`. Returns false without running when the application is paused
    // and must not run in the background, or has quit.
    bool Step(float deltaSeconds);
    bool StepNanoseconds(std::int64_t deltaNs);
    // Runs frames on the real clock, capped at Application::TargetFrameRate(), until `frames` have run
    // (0: no limit), the application quits, or `keepRunning` returns false. Returns the frames run. The first
    // frame runs at once; a FrameWake signal brings the next one forward (see FrameWake.h), at most
    // MaxWokenFramesPerTick times between two of the cap's ticks, and a routine's timed wait that falls due
    // before the next tick moves that tick to it.
    static constexpr int MaxWokenFramesPerTick = 4;
    std::int64_t RunRealTime(std::int64_t frames = 0, const std::function<bool()>& keepRunning = {});

    // Pixel size of the screen; interface draw layers fill it.
    Vec2 ScreenSize() const { return screenSize; }
    void SetScreenSize(Vec2 size) { screenSize = size; }

    // Subsystems, for the engine's own facades and the backend.
    RoutineScheduler& GetRoutines() { return *routines; }
    ScreenManager& GetScreens() { return *screens; }
    ApplicationState& GetApp() { return app; }

    // Bookkeeping used by nodes and components.
    void ScheduleDestroy(Node* node, float delaySeconds);
    void QueueStart(Component* component);
    void CancelStart(Component* component);
    void AddUpdatable(Component* component);
    void RemoveUpdatable(Component* component);
    void RegisterDrawLayer(DrawLayer* layer);
    void UnregisterDrawLayer(DrawLayer* layer);
    const std::vector<DrawLayer*>& DrawLayers() const { return drawLayers; }

    // Destroys the pending nodes now. Called at the end of every frame; also safe between frames.
    void FlushDestroyed();
    // Sends OnApplicationPause to every live component.
    void BroadcastPause(bool paused);

private:
    struct SystemEntry {
        FrameSystem* system;
        int order;
        std::uint64_t sequence;
    };
    struct DelayedDestroy {
        NodeHandle node;
        std::int64_t dueNs;
    };

    void RunSystems(int fromOrder, int toOrder, float dt);
    // When, on the real clock, the next timed wait of a routine or Invoke falls due; max() when none does.
    std::chrono::steady_clock::time_point TimerDue(std::chrono::steady_clock::time_point lastFrame) const;
    void RunStarts();
    void RunUpdates(float dt);
    void RunDelayedDestroys();

    ClockMode mode;
    World* previousCurrent = nullptr;
    Clock clock;
    ApplicationState app;
    Vec2 screenSize{1080, 1920};
    bool inFrame = false;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<ScreenManager> screens;
    std::vector<SystemEntry> systems;
    std::vector<std::unique_ptr<FrameSystem>> ownedSystems;
    std::uint64_t systemSequence = 0;
    std::vector<Component*> updatables;
    bool updatablesHaveHoles = false;
    std::vector<Component*> pendingStarts;
    std::vector<NodeHandle> pendingDestroy;
    std::vector<DelayedDestroy> delayedDestroy;
    std::vector<DrawLayer*> drawLayers;
    // Declared last so that the nodes (and their components) go first, while the subsystems still exist.
    std::unique_ptr<Node> screenRoot;
    std::unique_ptr<Node> persistentRoot;
};

} // namespace Quillmere::Engine
