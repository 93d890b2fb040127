#pragma once
// One state of an animator, as the screen layout defines it: a length, what it does to nodes over time,
// and events at given times that call component methods.

#include "engine/animation/Ease.h"
#include "engine/support/Math.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmere::Engine {

struct AnimationKey {
    float Time = 0;
    Vec3 Value{};
    // How the segment that arrives at this key moves: linear unless told, so that a hop can rise with an
    // ease-out and fall with an ease-in, or a pop can overshoot with a back curve.
    Ease In = Ease::Linear;
};

// A node property driven by keys, blended between them along each arriving key's ease (Active: on while the
// value's x > 0.5).
struct AnimationTrack {
    enum class Property { Position, Rotation, Scale, Active };

    NodeHandle Target;
    Property Which = Property::Position;
    std::vector<AnimationKey> Keys;

    Vec3 Sample(float time) const;
};

struct AnimationEvent {
    float Time = 0;
    std::string Name;
    std::function<void()> Call;
};

struct AnimationClip {
    std::string Name;
    float Length = 0;
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;
    std::vector<AnimationEvent> Events;
    // Anything else the clip does, told the clip time every frame it plays.
    std::function<void(float time)> Apply;
};

} // namespace Quillmere::Engine
