#pragma once
// Runs the tweens of one world as a frame system (FrameOrder::Tweens). Each frame advances in three
// passes: start and cancel (new tweens join, killed ones leave), evaluate (every running tween writes its
// value; nothing but value setters runs), then fire callbacks and prune. Callbacks may create, kill and
// complete tweens; tweens made during callbacks join at the next frame. No reference into the tween store
// is held across a callback.

#include "engine/scene/FrameSystem.h"
#include "engine/scene/Handle.h"
#include "engine/animation/TweenState.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Quillmere::Engine {

class Node;
class Tween;
class World;

class TweenManager : public FrameSystem {
public:
    // A manager on its own clock, advanced by Update(dt) (benchmarks, tests without a world).
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager that new tweens go to: the one made current by MakeCurrent, else the current world's.
    static TweenManager& Current();
    // The manager of a world, created on first use; the world owns it, so it survives screen switches and
    // goes after the world's nodes.
    static TweenManager& ForWorld(World& world);
    // The manager for tweens of this node: its world's, or Current() for a node outside any world.
    static TweenManager& ForNode(const Node& node);
    // The manager that would serve this node (or the current world, for null) if one exists already.
    static TweenManager* Existing(const Node* node);
    void MakeCurrent();
    static void ClearCurrent();

    void Update(float dt) override;

    // Tweens made and not yet finished (pending, running, and children of sequences).
    int ActiveCount() const;
    int KillTarget(const Node& node, bool complete);
    bool IsTweening(const Node& node) const;
    void KillAll();

    // For the Tween and Sequence handles.
    Tween Create(TweenShape shape, TweenProperty property);
    TweenState* Find(std::uint32_t index, std::uint32_t generation);
    void Kill(std::uint32_t index, std::uint32_t generation);
    void Complete(std::uint32_t index, std::uint32_t generation);
    // Takes a pending tween out of the frame so that a sequence drives it. False if it cannot join.
    bool Adopt(std::uint32_t index, std::uint32_t generation, std::uint32_t parentIndex,
               std::uint32_t parentGeneration);
    std::int64_t NowNanoseconds() const;

private:
    enum class EventKind : std::uint8_t { Update, Complete, Item };
    struct Event {
        std::uint32_t Index;
        std::uint32_t Generation;
        std::uint32_t Item;
        EventKind Kind;
    };

    explicit TweenManager(World& world);

    void Advance(std::uint32_t index, double localTime, std::vector<Event>& events);
    void AdvanceSequence(std::uint32_t index, double localTime, std::vector<Event>& events);
    bool TargetAlive(const TweenState& state) const;
    void Fire(const Event& event);
    void FireAll(const std::vector<Event>& events);
    void KillState(TweenState& state);
    void Release(std::uint32_t index);
    void Prune();
    bool Targets(const TweenState& state, const Node& node) const;

    World* world = nullptr;
    std::int64_t ownNowNs = 0;
    // A deque keeps every slot where it is while new slots are added during callbacks.
    std::deque<TweenState> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> pending;
    std::vector<std::uint32_t> roots;
    std::vector<std::uint32_t> starting;
    std::vector<std::uint32_t> releasing;
    std::vector<Event> events;
    LifeToken life;
};

} // namespace Quillmere::Engine
