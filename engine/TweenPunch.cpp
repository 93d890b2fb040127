/*
 * Turns a punch vector into a series of shrinking swings around rest, then samples them. Build
 * fills two parallel arrays, swing durations and target offsets, and OffsetAt walks both, so Build
 * has to run first for any movement.
 */
#include "engine/TweenPunch.h"

#include <algorithm>

namespace Quillmere::Engine {
namespace {

Vec3 ClampLength(Vec3 v, float maxLength) {
    float length = v.Length();
    return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

} // namespace

void TweenPunch::Build(Vec3 punch, float duration, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    float strength = punch.Length();
    int swings = std::max(2, static_cast<int>(static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f)));
    float decay = strength / static_cast<float>(swings);

    // Later swings last longer, in proportion to their number; together they fill the duration.
    seconds.assign(static_cast<size_t>(swings), 0);
    float sum = 0;
    for (int i = 0; i < swings; ++i) {
        seconds[static_cast<size_t>(i)] = duration * static_cast<float>(i + 1) / static_cast<float>(swings);
        sum += seconds[static_cast<size_t>(i)];
    }
    // Rescales the raw lengths to sum to the duration: four swings in 1 second start as 0.25, 0.5,
    // 0.75, 1 and become 0.1, 0.2, 0.3, 0.4.
    for (float& s : seconds)
        s = sum > 0 ? s * duration / sum : 0;

    offsets.assign(static_cast<size_t>(swings), Vec3{});
    // The last offset stays zero so the punch ends at rest. Strength 1, elasticity 0.5 and four
    // swings give 1, -0.375, 0.5, 0 along the punch.
    for (int i = 0; i < swings - 1; ++i) {
        if (i == 0)
            offsets[0] = punch;
        else if (i % 2 != 0)
            offsets[static_cast<size_t>(i)] = ClampLength(punch, strength * elasticity) * -1.0f;
        else
            offsets[static_cast<size_t>(i)] = ClampLength(punch, strength);
        strength -= decay;
    }
}

Vec3 TweenPunch::OffsetAt(float time, Ease ease, EaseParameters parameters) const {
    Vec3 from{};
    float begin = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        float end = begin + seconds[i];
        if (time < end && seconds[i] > 0)
            return Lerp(from, offsets[i], Evaluate(ease, (time - begin) / seconds[i], parameters));
        from = offsets[i];
        begin = end;
    }
    return {};
}

} // namespace Quillmere::Engine
