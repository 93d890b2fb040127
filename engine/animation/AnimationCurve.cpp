/*
 * Keeps keys sorted by time and evaluates the cubic between the two that surround a given time. A
 * second array, kept in step with the keys, marks those whose tangents are computed. Adding or
 * removing a key recomputes the marked tangents from the current neighbours, so Evaluate only has
 * to read them.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Quillmere::Engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> initial) {
    for (const Keyframe& key : initial)
        AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    // With equal times the second key replaces the first, leaving one key that holds endValue.
    float span = endTime - startTime;
    float slope = span != 0 ? (endValue - startValue) / span : 0;
    return AnimationCurve{{startTime, startValue, 0, slope}, {endTime, endValue, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return AnimationCurve{{startTime, startValue, 0, 0}, {endTime, endValue, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float startTime, float endTime, float value) {
    return AnimationCurve{{startTime, value, 0, 0}, {endTime, value, 0, 0}};
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.Time,
                               [](const Keyframe& k, float time) { return k.Time < time; });
    auto index = at - keys.begin();
    if (at != keys.end() && at->Time == key.Time) {
        *at = key;
        // A key given with explicit tangents loses the mark, or the next smoothing would overwrite
        // them.
        autoTangent[static_cast<size_t>(index)] = false;
    } else {
        keys.insert(at, key);
        autoTangent.insert(autoTangent.begin() + index, false);
    }
    SmoothAutoTangents();
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) {
    int index = AddKey(Keyframe{time, value, 0, 0});
    // Marked only after the insertion, which clears the flag, so a second smoothing is needed to
    // give this key its slope.
    autoTangent[static_cast<size_t>(index)] = true;
    SmoothAutoTangents();
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    assert(index >= 0 && index < Length());
    keys.erase(keys.begin() + index);
    autoTangent.erase(autoTangent.begin() + index);
    SmoothAutoTangents();
}

void AnimationCurve::Clear() {
    keys.clear();
    autoTangent.clear();
}

void AnimationCurve::SmoothAutoTangents() {
    size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        if (!autoTangent[i])
            continue;
        // End keys stay flat, inner keys take the slope between their neighbours.
        float slope = 0;
        if (i > 0 && i + 1 < n) {
            float span = keys[i + 1].Time - keys[i - 1].Time;
            // Keys (0, 0), (1, 5) and (4, 8) give the middle one a slope of 8 / 4 = 2.
            slope = span != 0 ? (keys[i + 1].Value - keys[i - 1].Value) / span : 0;
        }
        keys[i].InTangent = slope;
        keys[i].OutTangent = slope;
    }
}

float AnimationCurve::StartTime() const { return keys.empty() ? 0 : keys.front().Time; }
float AnimationCurve::EndTime() const { return keys.empty() ? 0 : keys.back().Time; }

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    if (!(time > keys.front().Time)) // NaN holds the first value too
        return keys.front().Value;
    if (time >= keys.back().Time)
        return keys.back().Value;

    // The early returns leave a time strictly between the first and last key, so next has a
    // predecessor and is not the end.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.Time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    if (std::isinf(a.OutTangent) || std::isinf(b.InTangent))
        return a.Value;

    float span = b.Time - a.Time;
    float s = (time - a.Time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per time unit, so they are scaled by span to suit s, which runs from 0
    // to 1. EaseInOut from (0, 0) to (1, 10) at time 0.25 has h01 = 0.15625 and gives 1.5625.
    return h00 * a.Value + h10 * span * a.OutTangent + h01 * b.Value + h11 * span * b.InTangent;
}

} // namespace Quillmere::Engine
