#pragma once
// The shape of a punch: from the start value out along the punch, back past the start by a share of it
// (the elasticity), and so on with shrinking swings until it rests at the start again. `vibrato` is the
// number of swings per second.

#include "engine/animation/Ease.h"
#include "engine/support/Math.h"

#include <vector>

namespace Quillmere::Engine {

class TweenPunch {
public:
    void Build(Vec3 punch, float seconds, int vibrato, float elasticity);

    // Offset from the start value after `time` seconds, each swing eased on its own.
    Vec3 OffsetAt(float time, Ease ease, EaseParameters parameters) const;
    const std::vector<Vec3>& Offsets() const { return offsets; }
    // When each swing ends, in seconds from the start.
    const std::vector<float>& SwingEnds() const { return ends; }

    // More swings than this are not told apart on screen; the cap keeps a long punch small.
    static constexpr int MaxSwings = 1000;

private:
    std::vector<Vec3> offsets;
    std::vector<float> ends;
};

} // namespace Quillmere::Engine
