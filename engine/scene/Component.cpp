/*
 * Moves a component through its live and idle states and forwards timed work to its world's
 * scheduler. Node calls GoLive and LeaveLive as liveness changes, and SetEnabled calls the same
 * two on a live node. The running flag lets OnEnable and OnDisable alternate even when hooks call
 * back in. LeaveWorld clears what the world still holds and needs the node to name the old world.
 */
#include "engine/scene/Component.h"

#include "engine/support/Guard.h"
#include "engine/support/Log.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace Quillmere::Engine {

Component::~Component() {
    // The node still names its world here, because Node's destructor removes components while its
    // own fields are intact.
    if (node && node->GetWorld())
        LeaveWorld();
    life.Expire();
}

void Component::LeaveWorld() {
    World* world = node->GetWorld();
    if (RoutineCount() > 0)
        world->GetRoutines().StopAll(this);
    if (InvokeCount() > 0)
        world->GetRoutines().CancelInvoke(this, nullptr);
    if (updateSlot >= 0)
        world->RemoveUpdatable(this);
    if (startQueued)
        world->CancelStart(this);
}

World* Component::GetWorld() const { return node ? node->GetWorld() : nullptr; }

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    enabled = value;
    if (!node || !node->IsLive())
        return;
    if (value)
        GoLive();
    else
        LeaveLive();
}

void Component::GoLive() {
    World* world = node->GetWorld();
    if (!awoken) {
        // Set before the hook, so an Awake that switches its node off and on does not run twice. A
        // disabled component on a live node gets Awake too.
        awoken = true;
        Guarded([this] { return HookName("Awake", *this); }, [this] { Awake(); });
        if (!node->IsLive())
            return;
    }
    // Awake may have toggled the enabled flag, and that nested call may already have gone live.
    if (!enabled || running)
        return;
    running = true;
    if (wantsUpdate)
        world->AddUpdatable(this);
    // A component switched off and on before its Start is still queued, so it is not queued twice.
    if (!started && !startQueued)
        world->QueueStart(this);
    Guarded([this] { return HookName("OnEnable", *this); }, [this] { OnEnable(); });
}

void Component::LeaveLive() {
    if (!running)
        return;
    // Cleared first, so StartRoutine called from OnDisable is refused.
    running = false;
    if (World* world = node->GetWorld(); world && updateSlot >= 0)
        world->RemoveUpdatable(this);
    StopAllRoutines();
    Guarded([this] { return HookName("OnDisable", *this); }, [this] { OnDisable(); });
}

RoutineHandle Component::StartRoutine(Routine routine) {
    World* world = GetWorld();
    if (!world || !running) {
        Log::Warning("StartRoutine: \"" + (node ? node->Name() : std::string("?")) +
                     "\" is not active; the routine was not started");
        return {};
    }
    return world->GetRoutines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (World* world = GetWorld())
        world->GetRoutines().Stop(handle);
    // The caller's handle is emptied even when there is no world.
    handle.Reset();
}

void Component::StopAllRoutines() {
    if (RoutineCount() == 0)
        return;
    if (World* world = GetWorld())
        world->GetRoutines().StopAll(this);
}

void Component::Invoke(std::string name, float seconds, std::function<void()> step) {
    World* world = GetWorld();
    if (!world) {
        Log::Warning("Invoke: \"" + name + "\" needs a component in a world");
        return;
    }
    world->GetRoutines().Invoke(this, std::move(name), seconds, std::move(step));
}

void Component::CancelInvoke(const std::string& name) {
    if (World* world = GetWorld(); world && InvokeCount() > 0)
        world->GetRoutines().CancelInvoke(this, &name);
}

void Component::CancelInvoke() {
    if (World* world = GetWorld(); world && InvokeCount() > 0)
        world->GetRoutines().CancelInvoke(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    World* world = GetWorld();
    return world && InvokeCount() > 0 && world->GetRoutines().IsInvoking(this, &name);
}

bool Component::IsInvoking() const { return InvokeCount() > 0; }

std::string HookName(const char* hook, const Component& component) {
    const Node* node = component.GetNode();
    return std::string(hook) + " of \"" + (node ? node->Name() : std::string("?")) + "\"";
}

} // namespace Quillmere::Engine
