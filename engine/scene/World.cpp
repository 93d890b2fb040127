#include "engine/scene/World.h"

#include "engine/scene/Component.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/FrameWake.h"
#include "engine/support/Guard.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/scene/ScreenManager.h"
#include "engine/support/Preferences.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <climits>
#include <thread>

namespace Quillmere::Engine {
namespace {

std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
World* currentWorld = nullptr;

// The clock's static LocalNow follows the current world without the clock knowing of worlds.
void SetCurrentWorld(World* world) {
    currentWorld = world;
    Clock::SetCurrent(world ? &world->GetClock() : nullptr);
}

// Runs a lifecycle hook of a component; an exception is logged under the hook's name.
template <class F>
void RunHook(const char* hook, const Component* component, F&& call) {
    Guarded([&] { return HookName(hook, *component); }, std::forward<F>(call));
}

} // namespace

World::World(ClockMode mode)
    : mode(mode), routines(std::make_unique<RoutineScheduler>(clock)), screens(std::make_unique<ScreenManager>(*this)) {
    LiveWorlds().push_back(this);
    SetCurrentWorld(this);
    screenRoot = std::make_unique<Node>("Screen");
    persistentRoot = std::make_unique<Node>("Persistent");
    screenRoot->world = this;
    persistentRoot->world = this;
    screenRoot->worldRoot = true;
    persistentRoot->worldRoot = true;
    screenRoot->RefreshActive();
    persistentRoot->RefreshActive();
}

World::~World() {
    World* previous = currentWorld;
    TearDown();
    auto& worlds = LiveWorlds();
    std::erase(worlds, this);
    SetCurrentWorld(previous == this ? (worlds.empty() ? nullptr : worlds.back()) : previous);
}

void World::TearDown() {
    if (!screenRoot)
        return;
    // The components' last hooks see this world as the current one (its application state, its clock).
    World* previous = currentWorld;
    SetCurrentWorld(this);
    screenRoot->TearDown();
    persistentRoot->TearDown();
    screenRoot.reset();
    persistentRoot.reset();
    pendingDestroy.clear();
    delayedDestroy.clear();
    SetCurrentWorld(previous);
}

World* World::Current() { return currentWorld; }

void World::MakeCurrent() { SetCurrentWorld(this); }

void World::MakePersistent(Node* node) {
    if (!node || node == screenRoot.get() || node == persistentRoot.get())
        return;
    node->SetParent(persistentRoot.get());
}

Node* World::Find(std::string_view nameOrPath) const {
    if (!screenRoot)
        return nullptr;
    if (Node* found = screenRoot->Find(nameOrPath))
        return found;
    return persistentRoot->Find(nameOrPath);
}

void World::AddSystem(FrameSystem* system, int order) {
    RemoveSystem(system);
    systems.push_back({system, order, systemSequence++});
    std::stable_sort(systems.begin(), systems.end(), [](const SystemEntry& a, const SystemEntry& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
}

void World::RemoveSystem(FrameSystem* system) {
    for (auto& entry : systems)
        if (entry.system == system)
            entry.system = nullptr;
    std::erase_if(systems, [](const SystemEntry& entry) { return entry.system == nullptr; });
}

void World::RunSystems(int fromOrder, int toOrder, float dt) {
    // A system may add or remove systems while it runs; the list is re-read by index.
    for (std::size_t i = 0; i < systems.size(); ++i) {
        SystemEntry entry = systems[i];
        if (entry.order >= fromOrder && entry.order < toOrder && entry.system)
            Guarded([] { return std::string("Frame system"); }, [&] { entry.system->Update(dt); });
    }
}

bool World::Step(float deltaSeconds) { return StepNanoseconds(Clock::SecondsToNanoseconds(deltaSeconds)); }

bool World::StepNanoseconds(std::int64_t deltaNs) {
    if (!screenRoot || app.quitRequested || (app.paused && !app.runInBackground))
        return false;
    SetCurrentWorld(this);
    inFrame = true;
    clock.BeginFrame(deltaNs);
    const float dt = clock.DeltaTime();
    RunSystems(INT_MIN, 0, dt);
    RunStarts();
    RunUpdates(dt);
    routines->Advance();
    RunDelayedDestroys();
    RunSystems(0, FrameOrder::Late, dt);
    FlushDestroyed();
    const bool switchingScreens = screens->IsLoadPending();
    screens->ApplyPending();
    FlushDestroyed();
    // The new screen's components start in the next frame; on the real clock that frame need not wait for
    // the frame cap's tick.
    if (switchingScreens)
        FrameWake::Signal();
    // Settings that could not be saved (a full disk, a locked file) are tried again, at most once a second.
    Preferences::RetrySharedPending();
    RunSystems(FrameOrder::Late, INT_MAX, dt);
    inFrame = false;
    return true;
}

std::int64_t World::RunRealTime(std::int64_t frames, const std::function<bool()>& keepRunning) {
    using namespace std::chrono;
    // After a long stall (a pause, a debugger) the next frame counts at most this much game time.
    constexpr auto maxDelta = milliseconds(333);
    std::int64_t ran = 0;
    auto last = steady_clock::now();
    // When the frame cap's next frame is due. The first frame runs at once.
    auto tick = last;
    int wokenFrames = 0;
    while (!app.quitRequested && (frames == 0 || ran < frames) && (!keepRunning || keepRunning())) {
        const int fps = app.targetFrameRate;
        if (fps > 0) {
            const auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
            if (tick < steady_clock::now() - period)
                tick = steady_clock::now(); // far behind: start counting again instead of racing to catch up
            // A timed wait of a routine, or an Invoke, that falls due before the tick moves the tick to it, so
            // that it runs on time; the cap's cadence starts again from there, which adds no frame. It never
            // comes closer than half a period to the last frame.
            auto next = tick;
            if (ran > 0) {
                const auto due = TimerDue(last);
                if (due < tick)
                    next = std::max(due, last + period / 2);
            }
            // Work handed to the main thread from another thread (a reply, an HTTP result) signals FrameWake,
            // and its frame runs at once instead of at the tick. A flood of such work cannot run more than
            // MaxWokenFramesPerTick extra frames between two ticks: beyond them it waits for the tick.
            const bool woken = wokenFrames < MaxWokenFramesPerTick ? FrameWake::WaitUntil(next)
                                                                    : (std::this_thread::sleep_until(next), false);
            if (woken && steady_clock::now() < next) {
                ++wokenFrames;
            } else {
                tick = next < tick ? next + period : tick + period;
                wokenFrames = 0;
            }
        }
        // The frame about to run drains every queue, so a signal given until now is answered by it.
        FrameWake::Clear();
        const auto now = steady_clock::now();
        auto delta = std::min<steady_clock::duration>(now - last, maxDelta);
        last = now;
        if (!StepNanoseconds(duration_cast<nanoseconds>(delta).count())) {
            if (app.quitRequested)
                break;
            std::this_thread::sleep_for(milliseconds(10)); // paused and not running in the background
            tick = steady_clock::now();
            continue;
        }
        ++ran;
    }
    return ran;
}

std::chrono::steady_clock::time_point World::TimerDue(std::chrono::steady_clock::time_point lastFrame) const {
    using namespace std::chrono;
    const std::int64_t dueNs = routines->NextDueNanoseconds();
    const float scale = clock.TimeScale();
    if (dueNs == INT64_MAX || scale <= 0)
        return steady_clock::time_point::max();
    // Game time stands at the last frame's start; it advances by the real time passed times the scale. Waits
    // beyond a second are left to the ticks (the bound also keeps the arithmetic in range).
    const double realNs = std::clamp(static_cast<double>(dueNs - clock.TimeNanoseconds()) / scale, 0.0, 1e9);
    return lastFrame + duration_cast<steady_clock::duration>(nanoseconds(std::llround(realNs)));
}

void World::ScheduleDestroy(Node* node, float delaySeconds) {
    assert(node != screenRoot.get() && node != persistentRoot.get() && "the world's roots are not destroyed");
    if (!node || node == screenRoot.get() || node == persistentRoot.get() || node->tornDown)
        return;
    if (delaySeconds > 0) {
        delayedDestroy.push_back({node->GetHandle(), clock.TimeNanoseconds() + Clock::SecondsToNanoseconds(delaySeconds)});
        return;
    }
    if (node->destroyPending)
        return;
    node->destroyPending = true;
    pendingDestroy.push_back(node->GetHandle());
}

void World::RunDelayedDestroys() {
    if (delayedDestroy.empty())
        return;
    std::vector<Node*> due;
    std::erase_if(delayedDestroy, [&](const DelayedDestroy& entry) {
        if (!entry.node.IsAlive())
            return true;
        if (!clock.Reached(entry.dueNs))
            return false;
        due.push_back(entry.node.Get());
        return true;
    });
    for (Node* node : due)
        ScheduleDestroy(node, 0);
}

void World::FlushDestroyed() {
    while (!pendingDestroy.empty()) {
        std::vector<NodeHandle> batch;
        batch.swap(pendingDestroy);
        for (auto& handle : batch) {
            Node* node = handle.Get();
            if (!node || node->tornDown)
                continue;
            // OnDisable and OnDestroy run while the node still sits in the tree.
            node->TearDown();
            if (node->parent)
                node->Release().reset();
        }
    }
}

void World::QueueStart(Component* component) {
    component->startQueued = true;
    pendingStarts.push_back(component);
}

void World::CancelStart(Component* component) {
    component->startQueued = false;
    std::replace(pendingStarts.begin(), pendingStarts.end(), component, static_cast<Component*>(nullptr));
}

void World::RunStarts() {
    // Starts that enable further components are processed in the same pass.
    for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* component = pendingStarts[i];
        if (!component)
            continue;
        component->startQueued = false;
        if (component->running && !component->started) {
            component->started = true;
            RunHook("Start", component, [&] { component->Start(); });
        }
    }
    pendingStarts.clear();
}

void World::AddUpdatable(Component* component) {
    component->updateSlot = static_cast<int>(updatables.size());
    updatables.push_back(component);
}

void World::RemoveUpdatable(Component* component) {
    if (component->updateSlot < 0)
        return;
    updatables[static_cast<std::size_t>(component->updateSlot)] = nullptr;
    component->updateSlot = -1;
    updatablesHaveHoles = true;
}

void World::RunUpdates(float dt) {
    const std::size_t count = updatables.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = updatables[i];
        if (component && component->started)
            RunHook("Update", component, [&] { component->Update(dt); });
    }
    if (!updatablesHaveHoles)
        return;
    updatablesHaveHoles = false;
    std::size_t out = 0;
    for (Component* component : updatables) {
        if (!component)
            continue;
        component->updateSlot = static_cast<int>(out);
        updatables[out++] = component;
    }
    updatables.resize(out);
}

void World::RegisterDrawLayer(DrawLayer* layer) {
    if (std::find(drawLayers.begin(), drawLayers.end(), layer) == drawLayers.end())
        drawLayers.push_back(layer);
}

void World::UnregisterDrawLayer(DrawLayer* layer) { std::erase(drawLayers, layer); }

void World::BroadcastPause(bool paused) {
    std::vector<Handle<Component>> receivers;
    struct Collect {
        static void Run(const Node& node, std::vector<Handle<Component>>& out) {
            if (!node.IsLive())
                return;
            for (auto& component : node.Components())
                if (component->IsActiveAndEnabled())
                    out.push_back(component->GetHandle());
            for (auto& child : node.Children())
                Run(*child, out);
        }
    };
    Collect::Run(*persistentRoot, receivers);
    Collect::Run(*screenRoot, receivers);
    for (auto& receiver : receivers)
        if (Component* component = receiver.Get())
            RunHook("OnApplicationPause", component, [&] { component->OnApplicationPause(paused); });
}

} // namespace Quillmere::Engine
