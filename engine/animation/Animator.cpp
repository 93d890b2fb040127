/*
 * Drives node properties from keyed clips, one current state per animator. Enabled animators
 * register with a per-world frame system whose pass calls Advance on each; that takes at most one
 * transition, moves the clip time, fires the events passed, then writes the tracks to their nodes.
 * Play, CrossFade, Reset, transitions and enabling all start a state through Enter, which bumps a
 * serial number. Event calls may start another state or disable the animator, so FireEvents
 * compares that serial after each call and stops work on the old clip when it has changed.
 */
#include "engine/animation/Animator.h"

#include "engine/scene/FrameSystem.h"
#include "engine/support/Guard.h"
#include "engine/support/Log.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Quillmere::Engine {
namespace {

// The world's animation pass: every live animator, in the order they became live.
class AnimatorSystem : public FrameSystem {
public:
    static AnimatorSystem& For(World& world) {
        if (auto* found = world.FindSystem<AnimatorSystem>())
            return *found;
        return *world.AdoptSystem(std::make_unique<AnimatorSystem>(), FrameOrder::Animation);
    }

    void Add(Animator* animator) { animators.push_back(animator); }
    void Remove(Animator* animator) {
        // The slot is nulled rather than erased because an animator can be disabled from inside
        // Update's loop, where erasing would shift the entries still to be visited.
        std::replace(animators.begin(), animators.end(), animator, static_cast<Animator*>(nullptr));
        holes = true;
    }

    void Update(float dt) override {
        // The count is fixed up front, so animators added during the pass first advance in the
        // next one. Indexing also survives the reallocation that push_back may cause.
        const std::size_t count = animators.size();
        for (std::size_t i = 0; i < count; ++i)
            if (Animator* animator = animators[i])
                animator->Advance(dt);
        if (holes) {
            std::erase(animators, nullptr);
            holes = false;
        }
    }

private:
    std::vector<Animator*> animators;
    bool holes = false;
};

Vec3 ReadProperty(const Node& node, AnimationTrack::Property which) {
    switch (which) {
    case AnimationTrack::Property::Position: return node.Position();
    case AnimationTrack::Property::Rotation: return node.Rotation();
    case AnimationTrack::Property::Scale: return node.Scale();
    // A flag travels as x = 1 or 0, which ApplyTracks reads back with its 0.5 threshold.
    case AnimationTrack::Property::Active: return {node.ActiveSelf() ? 1.0f : 0.0f, 0, 0};
    }
    return {};
}

} // namespace

// Relies on the keys being in time order, which AddState ensures. Times before the first key or
// after the last hold that key's value.
Vec3 AnimationTrack::Sample(float t) const {
    if (Keys.empty())
        return {};
    if (t <= Keys.front().Time)
        return Keys.front().Value;
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        const AnimationKey& a = Keys[i - 1];
        const AnimationKey& b = Keys[i];
        if (t <= b.Time) {
            if (Which == Property::Active)
                return a.Value;
            const float span = b.Time - a.Time;
            // A key is met exactly, whatever rounding its ease leaves at the end of its segment.
            if (span <= 0 || t >= b.Time)
                return b.Value;
            // With keys at 1 and 3 seconds, t = 1.5 gives 0.25; a linear x from 0 to 8 is then 2.
            const float fraction = (t - a.Time) / span;
            return Lerp(a.Value, b.Value, b.In == Ease::Linear ? fraction : Evaluate(b.In, fraction));
        }
    }
    return Keys.back().Value;
}

// Copies the setup only. Parameters, the current state and the started record begin empty, so a
// copy enters its default state when it is first enabled.
Animator::Animator(const Animator& other)
    : Component(other), states(other.states), transitions(other.transitions), defaultState(other.defaultState),
      speed(other.speed), keepStateOnDisable(other.keepStateOnDisable) {}

void Animator::AddState(AnimationClip clip) {
    // Stable sorting keeps events that share a time in the order they were given. FireEvents needs
    // time order because it records its progress event by event.
    std::stable_sort(clip.Events.begin(), clip.Events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    for (auto& track : clip.Tracks)
        std::stable_sort(track.Keys.begin(), track.Keys.end(),
            [](const AnimationKey& a, const AnimationKey& b) { return a.Time < b.Time; });
    // The name is copied first because the clip, name included, is moved into the map.
    std::string name = clip.Name;
    states[name] = std::move(clip);
}

void Animator::Play(const std::string& state, float normalizedTime) { Enter(state, 0, normalizedTime); }

void Animator::CrossFade(const std::string& state, float seconds) { Enter(state, seconds > 0 ? seconds : 0, 0); }

void Animator::Enter(const std::string& state, float fadeSeconds, float normalizedTime) {
    auto it = states.find(state);
    if (it == states.end()) {
        Log::Warning("Animator: state \"" + state + "\" could not be found");
        return;
    }
    const AnimationClip& clip = it->second;
    current = state;
    time = static_cast<double>(std::clamp(normalizedTime, 0.0f, 1.0f) * clip.Length);
    // Starting at 0 uses -1 so that events at time 0 still fire; starting partway, say at 2
    // seconds of a 4-second clip, skips events at or before 2.
    firedUpTo = time > 0 ? time : -1;
    const World* world = GetWorld();
    // Outside a frame the state counts as entered in the next one, so its first Advance there
    // still takes a zero step.
    enteredFrame = world ? world->FrameCount() + (world->InFrame() ? 0 : 1) : -1;
    ++serial;
    fadeDuration = fadeSeconds;
    fadeElapsed = 0;
    fadeFrom.clear();
    // One entry per track, in track order, read from the nodes as they stand now, so a fade can
    // begin in the middle of another. Missing targets get a placeholder to keep the indexes
    // aligned.
    if (fadeSeconds > 0)
        for (auto& track : clip.Tracks)
            fadeFrom.push_back(track.Target ? ReadProperty(*track.Target.Get(), track.Which) : Vec3{});
    // A state chosen while disabled must not be replaced by the default state in OnEnable.
    if (!IsActiveAndEnabled())
        restartOnEnable = false;
    started.push_back({state, fadeSeconds, enteredFrame});
}

void Animator::Reset() {
    for (auto& [name, value] : parameters)
        value = false;
    fadeDuration = 0;
    fadeFrom.clear();
    if (!defaultState.empty() && HasState(defaultState)) {
        Enter(defaultState, 0, 0);
        return;
    }
    current.clear();
    time = 0;
    // Tells a FireEvents call in progress that its clip is no longer current, as Enter does on the
    // other path.
    ++serial;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = parameters.find(name);
    // A parameter never set reads as false, so a transition waiting for false can match it.
    return it != parameters.end() && it->second;
}

void Animator::AddTransition(std::string from, std::string to, std::string parameter, bool value, float fadeSeconds) {
    transitions.push_back({std::move(from), std::move(to), std::move(parameter), value, fadeSeconds});
}

float Animator::CurrentClipLength() const {
    auto it = states.find(current);
    return it == states.end() ? 0.0f : it->second.Length;
}

bool Animator::WasStarted(const std::string& name) const {
    return std::any_of(started.begin(), started.end(), [&](const StartedState& s) { return s.Name == name; });
}

void Animator::Advance(float dt) {
    // Transitions are tried in the order they were added and the first match ends the search.
    // Skipping those that lead to the current state keeps a parameter left set from restarting it
    // every frame.
    for (const Transition& transition : transitions) {
        if ((transition.from.empty() || transition.from == current) && transition.to != current &&
            GetBool(transition.parameter) == transition.value) {
            Enter(transition.to, transition.fade, 0);
            break;
        }
    }
    auto it = states.find(current);
    if (it == states.end())
        return;
    const AnimationClip& clip = it->second;
    const World* world = GetWorld();
    const double step = (world && world->FrameCount() <= enteredFrame) ? 0.0 : static_cast<double>(dt) * speed;
    time += step;
    fadeElapsed += step;
    double clipTime = time;
    if (clip.Loop && clip.Length > 0) {
        // Each lap's remaining events fire before the time wraps. For length 1, going from 0.9 to
        // 1.2 fires (0.9, 1], then wraps to about 0.2 and fires from time 0 again below. A long
        // step may take several laps.
        while (time >= clip.Length) {
            if (!FireEvents(clip, firedUpTo, clip.Length))
                return;
            time -= clip.Length;
            firedUpTo = -1;
        }
        clipTime = time;
    } else {
        // A clip that doesn't loop holds its end pose, while time itself keeps growing past the
        // length.
        clipTime = std::min(time, static_cast<double>(clip.Length));
    }
    if (!FireEvents(clip, firedUpTo, clipTime))
        return;
    ApplyTracks(clip, static_cast<float>(clipTime));
}

bool Animator::FireEvents(const AnimationClip& clip, double after, double upTo) {
    const std::uint64_t before = serial;
    for (const AnimationEvent& event : clip.Events) {
        if (event.Time <= after || event.Time > upTo)
            continue;
        // Recorded before the call, because a call that enters another state sets firedUpTo for
        // that state and a later write would overwrite it. It also keeps this event from firing
        // again if the call disables the animator and the state later resumes.
        firedUpTo = event.Time;
        if (event.Call) {
            // Copies: the call may replace the clip that holds it.
            auto call = event.Call;
            std::string what = "Animator event \"" + event.Name + "\" of \"" + clip.Name + "\"";
            Guarded([&] { return what; }, call);
        }
        if (serial != before || !IsActiveAndEnabled())
            return false;
    }
    firedUpTo = upTo;
    return true;
}

void Animator::ApplyTracks(const AnimationClip& clip, float clipTime) {
    // The size check drops the fade if the clip was replaced by one with a different number of
    // tracks.
    const bool fading = fadeDuration > 0 && fadeElapsed < fadeDuration && fadeFrom.size() == clip.Tracks.size();
    const float weight = fading ? static_cast<float>(fadeElapsed / fadeDuration) : 1.0f;
    for (std::size_t i = 0; i < clip.Tracks.size(); ++i) {
        const AnimationTrack& track = clip.Tracks[i];
        Node* target = track.Target.Get();
        if (!target || track.Keys.empty())
            continue;
        Vec3 value = track.Sample(clipTime);
        // Blends from the captured value: 0.1 seconds into a 0.4-second fade the weight is 0.25.
        // On/off tracks switch without blending.
        if (fading && track.Which != AnimationTrack::Property::Active)
            value = Lerp(fadeFrom[i], value, weight);
        switch (track.Which) {
        case AnimationTrack::Property::Position: target->SetPosition(value); break;
        case AnimationTrack::Property::Rotation: target->SetRotation(value); break;
        case AnimationTrack::Property::Scale: target->SetScale(value); break;
        case AnimationTrack::Property::Active: target->SetActive(value.x > 0.5f); break;
        }
    }
    if (clip.Apply)
        Guarded([&] { return "Animator clip \"" + clip.Name + "\""; }, [&] { clip.Apply(clipTime); });
}

void Animator::OnEnable() {
    AnimatorSystem::For(*GetWorld()).Add(this);
    // Without a default state to enter, a re-enabled animator carries on from the state and time
    // it had.
    if ((restartOnEnable || current.empty()) && !defaultState.empty() && HasState(defaultState))
        Enter(defaultState, 0, 0);
    restartOnEnable = false;
}

void Animator::OnDisable() {
    if (World* world = GetWorld())
        AnimatorSystem::For(*world).Remove(this);
    restartOnEnable = !keepStateOnDisable;
}

} // namespace Quillmere::Engine
