#pragma once
// Plays animation states (clips registered by the layout) on a node: Play, CrossFade, bool parameters
// with transitions, the current clip's length, Reset. Animators advance after the routine pass. A state
// started during frame F is evaluated at its time 0 in frame F (events at time 0 fire then) and advances
// by each later frame's delta times Speed(); an event at time T fires in the first frame whose clip time
// reaches T. Every started state is recorded for tests.

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quillmere::Engine {

class Animator : public Component {
public:
    struct StartedState {
        std::string Name;
        float FadeSeconds;
        std::int64_t Frame;
    };

    Animator() = default;
    Animator(const Animator& other);

    void AddState(AnimationClip clip);
    bool HasState(const std::string& name) const { return states.count(name) != 0; }
    // The state Reset() returns to and the animator enters when it first goes live (none by default).
    void SetDefaultState(std::string name) { defaultState = std::move(name); }

    // An unknown state logs a warning and changes nothing.
    void Play(const std::string& state, float normalizedTime = 0);
    void CrossFade(const std::string& state, float seconds);
    // Back to the default state at time 0 (or to no state) with all parameters false.
    void Reset();

    void SetBool(const std::string& name, bool value) { parameters[name] = value; }
    bool GetBool(const std::string& name) const;
    // When the current state is `from` (empty: any state) and parameter `name` equals `value`, cross-fade
    // to `to`.
    void AddTransition(std::string from, std::string to, std::string parameter, bool value, float fadeSeconds = 0);

    const std::string& CurrentStateName() const { return current; }
    float CurrentClipLength() const;
    float CurrentTime() const { return static_cast<float>(time); }
    bool IsInState(const std::string& name) const { return current == name; }
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    // Whether the state survives the node being hidden; when not, it restarts from the default state.
    bool KeepStateOnDisable() const { return keepStateOnDisable; }
    void SetKeepStateOnDisable(bool keep) { keepStateOnDisable = keep; }

    const std::vector<StartedState>& StartedStates() const { return started; }
    bool WasStarted(const std::string& name) const;
    void ClearStartedStates() { started.clear(); }

    // Advances the current state; called by the world's animation pass.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    static constexpr auto ReferenceFields() { return References<&Animator::states>{}; }

private:
    struct Transition {
        std::string from, to, parameter;
        bool value;
        float fade;
    };

    void Enter(const std::string& state, float fadeSeconds, float normalizedTime);
    void ApplyTracks(const AnimationClip& clip, float clipTime);
    // Fires events with times in (after, upTo]; false when one of them started another state.
    bool FireEvents(const AnimationClip& clip, double after, double upTo);

    std::map<std::string, AnimationClip> states;
    std::map<std::string, bool> parameters;
    std::vector<Transition> transitions;
    std::vector<StartedState> started;
    std::string defaultState;
    std::string current;
    // Clip time is summed in double so that long clips stepped by small deltas reach their event times.
    double time = 0;
    double firedUpTo = -1;
    std::int64_t enteredFrame = -1;
    std::uint64_t serial = 0;
    float speed = 1;
    float fadeDuration = 0;
    double fadeElapsed = 0;
    std::vector<Vec3> fadeFrom;
    bool keepStateOnDisable = false;
    bool restartOnEnable = true;
};

} // namespace Quillmere::Engine
