#pragma once
// Behaviour attached to a node.
//
// Lifecycle, in this order:
//  1. Awake()     once, when the component's node is first live (active in the hierarchy of a world):
//                 at AddComponent, when the tree is attached to a world, or when it is activated.
//  2. OnEnable()  right after Awake, and every time the component becomes live and enabled again.
//  3. Start()     once, at the start of the update pass of the first frame in which it is live and
//                 enabled (a component enabled during a frame's update pass starts next frame).
//  4. Update(dt)  every frame while live and enabled. Only types that override Update take part.
//  5. OnDisable() when it stops being live and enabled (disabled, node or an ancestor deactivated,
//                 node released, moved to another world or destroyed), while GetWorld() still names the
//                 world it leaves. Its routines are stopped first; see StartRoutine for Invoke.
//  6. OnDestroy() once, when its node is destroyed, if Awake ran.
// When a subtree becomes live, nodes are visited parent first and, on each node, components in the
// order they were added (Awake and OnEnable of one component before the next). When a subtree stops
// being live, children are visited before their parent.

#include "engine/scene/Handle.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineOwner.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Engine {

class Node;
class World;
class CloneMap;
struct ComponentCopier;

class Component : public RoutineOwner {
public:
    Component() = default;
    // Copies configuration only (the enabled flag); used by Node::Instantiate.
    Component(const Component& other) : RoutineOwner(), enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application was sent to the background (true) or came back (false). Live components only.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // Called on the copy after Node::Instantiate re-pointed the references its type describes (References.h),
    // before it goes live: resets what a copy must not share with its template.
    virtual void OnInstantiated() {}
    // Called as soon as the component is attached to its node (also for copies), before any lifecycle step.
    virtual void Attached() {}

    Node* GetNode() const { return node; }
    World* GetWorld() const;
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on a live node: the state in which Update runs.
    bool IsActiveAndEnabled() const { return running; }

    template <class T>
    T* GetComponent() const;

    // Timed work. Routines and Invoke both run on the world's routine pass (after Update) and differ so:
    //                        StartRoutine                          Invoke
    //   accepted when        live and enabled; otherwise a         the node is in a world; a disabled or
    //                        warning and an empty handle           inactive component is fine
    //   first runs           at once, up to its first wait         after `seconds`, never before next frame
    //   disabled/hidden      stopped, before OnDisable             stays pending and runs when due
    //   node leaves world    stopped                               cancelled
    //   destroyed            stopped                               cancelled
    //   ended by hand        StopRoutine(handle), StopAllRoutines  CancelInvoke(name), CancelInvoke()
    //   throws               logged; ends that routine alone       logged; ends that call alone
    // So a countdown that must go on behind a hidden panel is an Invoke; a sequence tied to what is on
    // screen is a routine, and it does not come back by itself when the node is shown again.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls `step` once after `seconds` of game time unless cancelled; several calls of one name all run.
    void Invoke(std::string name, float seconds, std::function<void()> step);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    Handle<Component> GetHandle() const { return Handle<Component>(const_cast<Component*>(this), life.Weak()); }

private:
    friend class Node;
    friend class World;
    friend class RoutineScheduler;

    void GoLive();
    void LeaveLive();
    // Drops everything the node's world holds for this component; the node is about to leave that world.
    void LeaveWorld();

    Node* node = nullptr;
    const ComponentCopier* copier = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool running = false;
    bool wantsUpdate = false;
    int updateSlot = -1;
    LifeToken life;
};

// "<hook> of "<node name>"", the way a failing lifecycle hook is named in the log.
std::string HookName(const char* hook, const Component& component);

} // namespace Quillmere::Engine

#include "engine/scene/Node.h"

namespace Quillmere::Engine {

template <class T>
T* Component::GetComponent() const {
    return node ? node->template GetComponent<T>() : nullptr;
}

} // namespace Quillmere::Engine
