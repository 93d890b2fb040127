#pragma once
// What one tween computes: its start values, its eased progress, and its value at a moment written to its
// target. Internal to the tween system; TweenManager decides when each runs.

namespace Quillmere::Engine {

struct TweenState;

class TweenEvaluator {
public:
    // Progress 0..1 through the tween's curve, or its ease with its parameters.
    static float EaseOf(const TweenState& state, float progress);
    // Captures the target's current value as the start, and makes relative ends and paths absolute.
    static void Begin(TweenState& state);
    // Writes the value at `time` seconds (0..Duration) to the target. A value setter runs game code.
    static void Apply(TweenState& state, double time);
};

} // namespace Quillmere::Engine
