/*
 * Stores tweens in reusable slots and carries each from creation to release. Create queues a slot
 * in pending, Update moves it to roots, Advance evaluates it and records events, FireAll runs the
 * callbacks, and Prune frees what has finished. Outside code names a tween by index and
 * generation, which Find checks. Killing or completing a tween sets a flag and leaves its slot in
 * place, so loops over the slots stay valid while game code runs. Children of a sequence are not
 * in roots; their parent advances and releases them.
 */
#include "engine/animation/TweenManager.h"

#include "engine/time/Clock.h"
#include "engine/support/Guard.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenEvaluator.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine {
namespace {

// Not owned. While set, it takes precedence over any world's manager in Current, ForNode and
// Existing.
TweenManager* explicitCurrent = nullptr;

} // namespace

TweenManager::TweenManager() = default;

TweenManager::TweenManager(World& owner) : world(&owner) {}

TweenManager::~TweenManager() {
    if (world)
        world->RemoveSystem(this);
    // Cleared only if it points here, so another manager's MakeCurrent stays in force; left set,
    // Current would return a destroyed manager.
    if (explicitCurrent == this)
        explicitCurrent = nullptr;
    life.Expire();
}

TweenManager& TweenManager::Current() {
    if (explicitCurrent)
        return *explicitCurrent;
    if (World* current = World::Current())
        return ForWorld(*current);
    // Shared fallback without a world. Its time stands still unless someone calls Update on it,
    // and the warning is logged once per process.
    static TweenManager detached;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Tween: no world is running; tweens made now will not move");
    }
    return detached;
}

TweenManager& TweenManager::ForWorld(World& target) {
    if (auto* found = target.FindSystem<TweenManager>())
        return *found;
    // Plain new is needed because the constructor is private, out of reach of make_unique.
    return *target.AdoptSystem(std::unique_ptr<TweenManager>(new TweenManager(target)), FrameOrder::Tweens);
}

TweenManager& TweenManager::ForNode(const Node& node) {
    if (explicitCurrent)
        return *explicitCurrent;
    if (World* owner = node.GetWorld())
        return ForWorld(*owner);
    return Current();
}

// Looks up without creating, so the result can be null where ForNode would make a manager.
TweenManager* TweenManager::Existing(const Node* node) {
    if (explicitCurrent)
        return explicitCurrent;
    World* owner = node ? node->GetWorld() : nullptr;
    if (!owner)
        owner = World::Current();
    return owner ? owner->FindSystem<TweenManager>() : nullptr;
}

void TweenManager::MakeCurrent() { explicitCurrent = this; }
void TweenManager::ClearCurrent() { explicitCurrent = nullptr; }

std::int64_t TweenManager::NowNanoseconds() const {
    return world ? world->GetClock().TimeNanoseconds() : ownNowNs;
}

Tween TweenManager::Create(TweenShape shape, TweenProperty property) {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        // A reused slot keeps the generation that Release gave it, so handles to its former tween
        // do not match.
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    TweenState& state = slots[index];
    state.Phase = TweenPhase::Pending;
    state.Shape = shape;
    state.Property = property;
    // AdvanceSequence passes time through unchanged for Linear, so a sequence plays its children
    // at their own pace unless it is given an ease or curve.
    state.EaseType = shape == TweenShape::Sequence ? Ease::Linear : Ease::OutQuad;
    // Delay and elapsed time count from this moment, not from the first Update that sees the
    // tween.
    state.CreatedNs = NowNanoseconds();
    pending.push_back(index);
    return Tween(this, life.Weak(), index, state.Generation);
}

// Returns null for an index out of range, a free slot, or a slot that has moved on. If slot 3 is
// released at generation 1, it continues at 2, and a handle holding (3, 1) finds nothing.
TweenState* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= slots.size())
        return nullptr;
    TweenState& state = slots[index];
    return state.Phase != TweenPhase::Free && state.Generation == generation ? &state : nullptr;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const TweenState& state : slots)
        if (state.Phase != TweenPhase::Free && !state.Killed && !state.Completed)
            ++count;
    return count;
}

// A link counts as much as a target. TargetComponent is not looked at, so a component tween
// matches only through its target or link.
bool TweenManager::Targets(const TweenState& state, const Node& node) const {
    return (state.HasTarget && state.Target.RawUnchecked() == &node) ||
           (state.HasLink && state.Link.RawUnchecked() == &node);
}

int TweenManager::KillTarget(const Node& node, bool complete) {
    int count = 0;
    // Completion runs callbacks that may add slots; those are not part of this kill.
    const auto existing = static_cast<std::uint32_t>(slots.size());
    for (std::uint32_t i = 0; i < existing; ++i) {
        TweenState& state = slots[i];
        if (state.Phase == TweenPhase::Free || state.Killed || state.Completed || !Targets(state, node))
            continue;
        ++count;
        // Complete refuses tweens inside a sequence, so those are killed even when completion was
        // asked for.
        if (complete && !state.InSequence)
            Complete(i, state.Generation);
        else
            KillState(state);
    }
    return count;
}

bool TweenManager::IsTweening(const Node& node) const {
    for (const TweenState& state : slots)
        if (state.Phase != TweenPhase::Free && !state.Killed && !state.Completed && Targets(state, node))
            return true;
    return false;
}

void TweenManager::KillAll() {
    for (TweenState& state : slots)
        if (state.Phase != TweenPhase::Free)
            KillState(state);
}

// Sets the flag on this tween and, through its items, on the children below it. The slot is freed
// later by Update or Prune, since the caller may be in the middle of evaluating it. Events already
// recorded for a killed tween are dropped in Fire.
void TweenManager::KillState(TweenState& state) {
    if (state.Killed)
        return;
    state.Killed = true;
    for (const SequenceItem& item : state.Items)
        if (!item.IsCallback)
            if (TweenState* child = Find(item.Index, item.Generation))
                KillState(*child);
}

void TweenManager::Kill(std::uint32_t index, std::uint32_t generation) {
    if (TweenState* state = Find(index, generation))
        KillState(*state);
}

void TweenManager::Complete(std::uint32_t index, std::uint32_t generation) {
    TweenState* state = Find(index, generation);
    if (!state || state->Killed || state->Completed)
        return;
    if (state->InSequence) {
        Log::Warning("Tween: a tween inside a sequence completes with its sequence");
        return;
    }
    // Reached when a getter or setter completes its own tween. Advance picks the request up after
    // the running evaluation, which avoids evaluating the tween inside itself.
    if (state->Evaluating) {
        state->CompleteRequested = true;
        return;
    }
    // A separate list is needed because this may be called from a callback while FireAll is
    // walking the events member.
    std::vector<Event> local;
    // Jumps to the end whatever delay is left, and starts the tween first if it has not begun.
    Advance(index, std::max(state->Duration, 0.0), local);
    FireAll(local);
}

// The child's index stays in the pending list; the changed Phase makes Update pass over it there.
// Requiring Pending also ensures that a child is never in roots as well, where it would be
// advanced twice per frame.
bool TweenManager::Adopt(std::uint32_t index, std::uint32_t generation, std::uint32_t parentIndex,
                         std::uint32_t parentGeneration) {
    TweenState* child = Find(index, generation);
    if (!child || child->Phase != TweenPhase::Pending || child->Started || child->Killed || child->Completed)
        return false;
    // A sequence cannot contain itself, directly or through its parents.
    for (TweenState* up = Find(parentIndex, parentGeneration); up;
         up = up->InSequence ? Find(up->ParentIndex, up->ParentGeneration) : nullptr) {
        if (up == child)
            return false;
    }
    child->Phase = TweenPhase::Child;
    child->InSequence = true;
    child->ParentIndex = parentIndex;
    child->ParentGeneration = parentGeneration;
    return true;
}

// Handles that were not set are ignored, so a tween with no target, component or link counts as
// alive.
bool TweenManager::TargetAlive(const TweenState& state) const {
    return (!state.HasTarget || state.Target.IsAlive()) &&
           (!state.HasComponent || state.TargetComponent.IsAlive()) && (!state.HasLink || state.Link.IsAlive());
}

void TweenManager::Update(float dt) {
    if (!world)
        ownNowNs += Clock::SecondsToNanoseconds(dt);
    const std::int64_t now = NowNanoseconds();

    // Pass 1: new tweens join, tweens killed before they ran leave.
    starting.swap(pending);
    // Release can run destructors that create tweens. Those go into pending, which the swap has
    // emptied, and not into the list being walked.
    for (std::uint32_t index : starting) {
        TweenState& state = slots[index];
        if (state.Phase != TweenPhase::Pending)
            continue; // adopted by a sequence meanwhile
        if (state.Killed || state.Completed) {
            Release(index);
            continue;
        }
        state.Phase = TweenPhase::Active;
        roots.push_back(index);
    }
    starting.clear();

    // Pass 2: every running tween writes its value. Events are only recorded here.
    events.clear();
    for (std::size_t i = 0; i < roots.size(); ++i) {
        std::uint32_t index = roots[i];
        const TweenState& state = slots[index];
        if (state.Phase != TweenPhase::Active || state.Killed || state.Completed)
            continue;
        // Elapsed time is taken from the creation stamp and not summed from dt, so rounding does
        // not build up. Created at 1.0 s with a delay of 0.2, a tween at 1.5 s is at 0.3; during
        // the delay the result is negative.
        double local = static_cast<double>(now - state.CreatedNs) * 1e-9 - state.Delay;
        Advance(index, local, events);
    }

    // Pass 3: callbacks, then the finished tweens leave.
    FireAll(events);
    Prune();
}

// Evaluates one tween at localTime and appends its events to out without running OnUpdate or
// OnComplete. Update, Complete and AdvanceSequence all come through here, so start, end and target
// checks are the same for each.
void TweenManager::Advance(std::uint32_t index, double localTime, std::vector<Event>& out) {
    TweenState& state = slots[index];
    if (state.Killed || state.Completed)
        return;
    if (!TargetAlive(state)) {
        KillState(state);
        return;
    }
    if (localTime < 0 && !state.Started)
        return; // still waiting out its delay
    localTime = std::max(localTime, 0.0);

    // Marks the stretch in which a getter or setter may call back into the manager, so that
    // Complete defers.
    state.Evaluating = true;
    if (!state.Started) {
        state.Started = true;
        TweenEvaluator::Begin(state);
    }
    // Time past the end is cut to Duration, so the last write lands on the end value: 2.3 s into a
    // 2 s tween writes the value at 2 and reports it done.
    const double time = std::min(localTime, state.Duration);
    const bool done = localTime >= state.Duration;
    // The getter run by Begin may have killed the tween; nothing is written then.
    if (!state.Killed) {
        if (state.Shape == TweenShape::Sequence)
            AdvanceSequence(index, time, out);
        else
            TweenEvaluator::Apply(state, time);
    }
    state.LastTime = time;
    state.Evaluating = false;

    // A setter may have killed this tween or destroyed its target on the spot.
    if (state.Killed)
        return;
    if (!TargetAlive(state)) {
        KillState(state);
        return;
    }
    // Update is recorded before Complete, so OnUpdate sees the final value before OnComplete runs.
    out.push_back({index, state.Generation, 0, EventKind::Update});
    if (done) {
        state.Completed = true;
        out.push_back({index, state.Generation, 0, EventKind::Complete});
    } else if (state.CompleteRequested) {
        // Cleared before the second pass, which runs at the full Duration, ends as done and so
        // does not recurse further.
        state.CompleteRequested = false;
        Advance(index, state.Duration, out);
    }
}

// Maps the sequence's time through its ease, then gives each child the time since its item's
// start. For a 4 s sequence with OutQuad, time 2 is progress 0.5, eased to 0.75, so t = 3 and a
// child starting at 2.5 is advanced to 0.5. The child's own Delay plays no part here.
void TweenManager::AdvanceSequence(std::uint32_t index, double time, std::vector<Event>& out) {
    double t = time;
    {
        const TweenState& sequence = slots[index];
        if (sequence.Duration > 0 && (sequence.Curve || sequence.EaseType != Ease::Linear))
            t = static_cast<double>(TweenEvaluator::EaseOf(sequence, static_cast<float>(time / sequence.Duration))) * sequence.Duration;
    }
    // Items are re-read by index: a child's setter runs between them.
    for (std::size_t i = 0; i < slots[index].Items.size(); ++i) {
        SequenceItem& item = slots[index].Items[i];
        // Skips instead of stopping, so the items need not be sorted by start.
        if (t < item.Start)
            continue;
        if (item.IsCallback) {
            // Fired is set when the event is recorded, so an ease that swings back and forth over
            // the start does not queue the callback twice.
            if (!item.Fired) {
                item.Fired = true;
                out.push_back({index, slots[index].Generation, static_cast<std::uint32_t>(i), EventKind::Item});
            }
            continue;
        }
        // Index and time are copied out because a setter run by Advance may change Items and
        // invalidate the item reference.
        const std::uint32_t child = item.Index;
        const double childTime = t - item.Start;
        TweenState* state = Find(child, item.Generation);
        if (!state || state->Killed || state->Completed)
            continue;
        Advance(child, childTime, out);
        if (slots[index].Killed)
            return;
    }
}

void TweenManager::FireAll(const std::vector<Event>& list) {
    // Each event is copied out before its callback runs: nothing refers into the list across game code.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Event event = list[i];
        Fire(event);
    }
}

void TweenManager::Fire(const Event& event) {
    // Checked again for each event: an earlier callback may have killed this tween or destroyed
    // its target. A kill in OnUpdate thus cancels the Complete event that follows.
    TweenState* state = Find(event.Index, event.Generation);
    if (!state || state->Killed)
        return;
    if (!TargetAlive(*state)) {
        KillState(*state);
        return;
    }
    // The callback is moved out while it runs: it may replace itself, or make tweens.
    switch (event.Kind) {
    case EventKind::Update: {
        std::function<void()> callback = std::move(state->OnUpdate);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly; the
        // test after the call depends on that.
        state->OnUpdate = nullptr;
        if (!callback)
            return;
        Guarded([] { return std::string("Tween update callback"); }, callback);
        // The slot may have changed hands during the callback. The old callback goes back only if
        // no new one was set meanwhile.
        state = Find(event.Index, event.Generation);
        if (state && !state->OnUpdate)
            state->OnUpdate = std::move(callback);
        return;
    }
    case EventKind::Complete: {
        // Not put back afterwards, so completion is reported once.
        std::function<void()> callback = std::move(state->OnComplete);
        state->OnComplete = nullptr;
        if (callback)
            Guarded([] { return std::string("Tween completion callback"); }, callback);
        return;
    }
    case EventKind::Item: {
        // Items may have changed since the event was recorded, so its position is checked again.
        if (event.Item >= state->Items.size() || !state->Items[event.Item].IsCallback)
            return;
        std::function<void()> callback = std::move(state->Items[event.Item].Callback);
        state->Items[event.Item].Callback = nullptr;
        if (callback)
            Guarded([] { return std::string("Sequence callback"); }, callback);
        return;
    }
    }
}

// Closes the gaps in place and keeps the order: roots 4, 7, 9 with 7 finished becomes 4, 9.
// Releasing waits until roots is whole again, because Release can run game code.
void TweenManager::Prune() {
    std::size_t keep = 0;
    for (std::uint32_t index : roots) {
        const TweenState& state = slots[index];
        if (state.Killed || state.Completed)
            releasing.push_back(index);
        else
            roots[keep++] = index;
    }
    roots.resize(keep);
    for (std::uint32_t index : releasing)
        Release(index);
    releasing.clear();
}

void TweenManager::Release(std::uint32_t index) {
    TweenState& state = slots[index];
    if (state.Phase == TweenPhase::Free)
        return;
    // What the slot held is dropped only after the slot is free again, because dropping a callback can
    // run game code (the destructors of what it captured).
    std::vector<SequenceItem> items = std::move(state.Items);
    std::function<float()> getter = std::move(state.Getter);
    std::function<void(float)> setter = std::move(state.Setter);
    std::function<void()> onUpdate = std::move(state.OnUpdate);
    std::function<void()> onComplete = std::move(state.OnComplete);
    // Raising the generation makes outstanding handles stale. On overflow it goes to 1, skipping
    // 0.
    std::uint32_t generation = state.Generation + 1 == 0 ? 1 : state.Generation + 1;
    state = TweenState{};
    state.Generation = generation;
    freeSlots.push_back(index);

    // Children are not in roots, so this is where they are freed, nested sequences included. One
    // whose generation no longer matches is left alone.
    for (const SequenceItem& item : items)
        if (!item.IsCallback && Find(item.Index, item.Generation))
            Release(item.Index);
}

} // namespace Quillmere::Engine
