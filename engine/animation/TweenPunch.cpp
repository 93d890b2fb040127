/*
 * Models a punch as a chain of swings that starts and finishes at zero offset. Build works out
 * when each swing ends and where it peaks; OffsetAt finds the swing for a time and blends from the
 * previous peak to its own.
 */
#include "engine/animation/TweenPunch.h"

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
    float wanted = static_cast<float>(std::max(vibrato, 0)) * std::max(duration, 0.0f);
    // Vibrato 10 over 0.5 s gives 5 swings; two is the least, one out and one back. Limiting the
    // float first keeps the conversion to int in range.
    int swings = std::clamp(static_cast<int>(std::min(wanted, static_cast<float>(MaxSwings))), 2, MaxSwings);
    float decay = strength / static_cast<float>(swings);

    // Later swings last longer, in proportion to their number; together they fill the duration.
    ends.assign(static_cast<size_t>(swings), 0);
    float total = static_cast<float>(swings) * static_cast<float>(swings + 1) / 2;
    float elapsed = 0;
    for (int i = 0; i < swings; ++i) {
        elapsed += duration * static_cast<float>(i + 1) / total;
        ends[static_cast<size_t>(i)] = elapsed;
    }
    // Removes the rounding error left by the sum.
    ends.back() = duration;

    offsets.assign(static_cast<size_t>(swings), Vec3{});
    // The last offset stays zero. With length 1, 5 swings and elasticity 0.5, the peaks are 1,
    // -0.4, 0.6, -0.2 and 0.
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
    // A time equal to a swing's end belongs to the next swing.
    auto swing = std::upper_bound(ends.begin(), ends.end(), time);
    if (swing == ends.end())
        return {};
    auto i = static_cast<size_t>(swing - ends.begin());
    float begin = i > 0 ? ends[i - 1] : 0;
    float length = ends[i] - begin;
    Vec3 from = i > 0 ? offsets[i - 1] : Vec3{};
    float progress = length > 0 ? (time - begin) / length : 1;
    return Lerp(from, offsets[i], Evaluate(ease, progress, parameters));
}

} // namespace Quillmere::Engine
