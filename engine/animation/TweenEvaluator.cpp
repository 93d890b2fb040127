/*
 * Computes a tween's values in two steps: a one-time capture of the start, then a write to the
 * target for each moment asked for. Begin fills state.Begin from the target, the getter or the
 * component, and turns relative ends and waypoints into absolute ones. Apply relies on that
 * captured data, mixes it by shape, and passes the result through the axis mask to the property.
 * Both keep their data in the TweenState, so Begin has to run once before the first Apply.
 */
#include "engine/animation/TweenEvaluator.h"

#include "engine/scene/Component.h"
#include "engine/support/Guard.h"
#include "engine/scene/Node.h"
#include "engine/animation/TweenState.h"

#include <cmath>

namespace Quillmere::Engine {
namespace {

Vec3 ToVec3(const float v[4]) { return {v[0], v[1], v[2]}; }

} // namespace

// A non-empty curve wins over the ease type. Progress is stretched to the curve's own time range:
// with an end time of 2, progress 0.5 samples the curve at 1. An end time of zero or less counts
// as 1.
float TweenEvaluator::EaseOf(const TweenState& state, float progress) {
    if (state.Curve && !state.Curve->Empty()) {
        float end = state.Curve->EndTime();
        return state.Curve->Evaluate(progress * (end > 0 ? end : 1));
    }
    return Evaluate(state.EaseType, progress,
                    state.ParametersSet ? state.Parameters : DefaultEaseParameters(state.EaseType));
}

void TweenEvaluator::Begin(TweenState& state) {
    // The transform cases below use node without a null check, so they need HasTarget and a live
    // target; TweenManager::Advance tests TargetAlive before it calls here.
    Node* node = state.HasTarget ? state.Target.Get() : nullptr;
    float* b = state.Begin;
    auto take = [b](Vec3 v) {
        b[0] = v.x;
        b[1] = v.y;
        b[2] = v.z;
    };
    switch (state.Property) {
    case TweenProperty::Position: take(node->WorldPosition()); break;
    case TweenProperty::LocalPosition: take(node->Position()); break;
    case TweenProperty::AnchoredPosition: {
        Vec2 anchored = node->Rect().AnchoredPosition;
        b[0] = anchored.x;
        b[1] = anchored.y;
        break;
    }
    case TweenProperty::Scale: take(node->Scale()); break;
    case TweenProperty::Rotation: take(node->Rotation()); break;
    case TweenProperty::Value:
        // From[0] is loaded first, so it stands as the start value when there is no getter.
        b[0] = state.From[0];
        if (state.Getter)
            Guarded([] { return std::string("Tween getter"); }, [&] { b[0] = state.Getter(); });
        break;
    case TweenProperty::ComponentColor:
    case TweenProperty::ComponentAlpha:
    case TweenProperty::ComponentFill:
        if (Component* component = state.TargetComponent.Get())
            state.Access.Read(*component, b);
        break;
    case TweenProperty::None: break;
    }

    // An offset becomes an absolute end here: start 3 and To 2 give 5. A second run would add the
    // start again. Punch is left out because Apply adds its offset to the start anyway.
    if (state.Relative && (state.Shape == TweenShape::Line || state.Shape == TweenShape::Jump)) {
        for (int d = 0; d < state.Dimensions; ++d)
            state.To[d] += b[d];
    }
    if (state.Shape == TweenShape::Path) {
        Vec3 start = ToVec3(b);
        if (state.Relative)
            for (Vec3& point : state.Waypoints)
                point = point + start;
        // The start goes in after the relative shift; inserted earlier, it would be shifted by
        // itself.
        state.Waypoints.insert(state.Waypoints.begin(), start);
        state.PathShape.Build(state.Waypoints, state.PathResolution);
    }
}

void TweenEvaluator::Apply(TweenState& state, double time) {
    // A duration of zero counts as finished, which avoids the division and writes the end value at
    // once.
    const float progress = state.Duration > 0 ? static_cast<float>(time / state.Duration) : 1.0f;
    float value[4] = {state.Begin[0], state.Begin[1], state.Begin[2], state.Begin[3]};

    switch (state.Shape) {
    case TweenShape::Line: {
        float e = EaseOf(state, progress);
        for (int d = 0; d < state.Dimensions; ++d)
            value[d] = state.Begin[d] * (1 - e) + state.To[d] * e; // exact at both ends
        break;
    }
    case TweenShape::Jump: {
        float e = EaseOf(state, progress);
        for (int d = 0; d < 3; ++d)
            value[d] = state.Begin[d] * (1 - e) + state.To[d] * e;
        if (e < 1) {
            // Each hop is the parabola 4q(1-q), which is 0 at both ends and 1 in the middle. With
            // two jumps, e = 0.25 gives q = 0.5 and the full JumpPower, and e = 0.5 gives q = 0, a
            // landing. Eases that overshoot 1 add no further hop.
            float phase = e * static_cast<float>(state.JumpCount);
            float q = phase - std::floor(phase);
            value[1] += state.JumpPower * 4 * q * (1 - q);
        }
        break;
    }
    // The punch takes the time in seconds and applies the ease within each swing, so EaseOf is not
    // used here.
    case TweenShape::Punch: {
        // The last swing ends exactly on the start value.
        Vec3 offset = progress >= 1 ? Vec3{}
                                    : state.Punch.OffsetAt(static_cast<float>(time), state.EaseType,
                                          state.ParametersSet ? state.Parameters : DefaultEaseParameters(state.EaseType));
        value[0] += offset.x;
        value[1] += offset.y;
        value[2] += offset.z;
        break;
    }
    case TweenShape::Path: {
        Vec3 point = state.PathShape.PointAt(EaseOf(state, progress));
        value[0] = point.x;
        value[1] = point.y;
        value[2] = point.z;
        break;
    }
    // A sequence has no value of its own; TweenManager::AdvanceSequence drives its children.
    case TweenShape::Sequence: return;
    }

    Node* node = state.HasTarget ? state.Target.Get() : nullptr;
    // Bits 1, 2 and 4 stand for x, y and z. A mask of 5 writes x and z and hands back the target's
    // present y, so other code can move that axis meanwhile.
    auto masked = [&](Vec3 current) {
        if (state.AxisMask & 1) current.x = value[0];
        if (state.AxisMask & 2) current.y = value[1];
        if (state.AxisMask & 4) current.z = value[2];
        return current;
    };
    // With every axis written, the current value need not be read (a world position costs a matrix).
    const bool allAxes = (state.AxisMask & 7) == 7;
    switch (state.Property) {
    case TweenProperty::Position:
        node->SetWorldPosition(allAxes ? Vec3{value[0], value[1], value[2]} : masked(node->WorldPosition()));
        break;
    case TweenProperty::LocalPosition:
        node->SetPosition(allAxes ? Vec3{value[0], value[1], value[2]} : masked(node->Position()));
        break;
    case TweenProperty::AnchoredPosition: {
        Vec2& anchored = node->Rect().AnchoredPosition;
        if (state.AxisMask & 1) anchored.x = value[0];
        if (state.AxisMask & 2) anchored.y = value[1];
        break;
    }
    case TweenProperty::Scale: node->SetScale(masked(node->Scale())); break;
    case TweenProperty::Rotation: node->SetRotation(masked(node->Rotation())); break;
    case TweenProperty::Value:
        if (state.Setter)
            Guarded([] { return std::string("Tween setter"); }, [&] { state.Setter(value[0]); });
        break;
    case TweenProperty::ComponentColor:
    case TweenProperty::ComponentAlpha:
    case TweenProperty::ComponentFill:
        if (Component* component = state.TargetComponent.Get())
            state.Access.Write(*component, value);
        break;
    case TweenProperty::None: break;
    }
}

} // namespace Quillmere::Engine
