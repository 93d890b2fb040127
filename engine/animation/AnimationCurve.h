#pragma once
// A keyframed curve of one value over time, interpolated as cubic Hermite segments between keys; used as
// custom ease and scale curves. Outside its keys the curve holds the first or last key's value.

#include <initializer_list>
#include <vector>

namespace Quillmere::Engine {

struct Keyframe {
    float Time = 0;
    float Value = 0;
    // Slopes (value per time unit) entering and leaving the key. An infinite slope holds the previous
    // key's value until this key (a step).
    float InTangent = 0;
    float OutTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (startTime, startValue) to (endTime, endValue).
    static AnimationCurve Linear(float startTime, float startValue, float endTime, float endValue);
    // Flat at both ends, smooth in between.
    static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);
    static AnimationCurve Constant(float startTime, float endTime, float value);

    // Inserts the key in time order; a key at an existing time replaces that key. Returns its index.
    int AddKey(Keyframe key);
    // A key whose tangents follow its neighbours (and those of its neighbours that were added this way).
    int AddKey(float time, float value);
    void RemoveKey(int index);
    void Clear();

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return keys; }
    int Length() const { return static_cast<int>(keys.size()); }
    bool Empty() const { return keys.empty(); }
    float StartTime() const;
    float EndTime() const;

private:
    void SmoothAutoTangents();

    std::vector<Keyframe> keys;
    std::vector<bool> autoTangent;
};

} // namespace Quillmere::Engine
