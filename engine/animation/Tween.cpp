/*
 * Creates tweens and configures them through a weak handle. The factories get a fresh state from a
 * tween manager and fill in its shape, property, end value and duration; most node factories share
 * the helpers below, while interface elements go through OfComponent with a pair of access
 * functions. Nothing here reads a start value or advances time. The setters and queries look the
 * state up again on each call and quietly do nothing, or return false or zero, once it is gone.
 */
#include "engine/animation/Tween.h"

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/animation/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine {
namespace {

// NaN, infinite and negative lengths become 0, so no duration or delay set through here is ever
// invalid.
double Seconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

// Common start of the node factories. The state is used without a null check, which relies on
// Create returning a live tween. The node is stored as a handle, not as a pointer that could
// dangle.
Tween NodeTween(Node& node, TweenShape shape, TweenProperty property, float seconds) {
    Tween tween = TweenManager::ForNode(node).Create(shape, property);
    TweenState* state = tween.State();
    state->HasTarget = true;
    state->Target = node.GetHandle();
    state->Duration = Seconds(seconds);
    return tween;
}

// The mask picks the axes that move: bit 1 is x, 2 is y and 4 is z, so the default 0x7 is all
// three. MoveY to 5 passes {0, 5, 0} with mask 2; the zeros are only fillers for axes the mask
// leaves out.
Tween Line(Node& node, TweenProperty property, Vec3 to, float seconds, std::uint8_t mask = 0x7, int dimensions = 3) {
    Tween tween = NodeTween(node, TweenShape::Line, property, seconds);
    TweenState* state = tween.State();
    state->To[0] = to.x;
    state->To[1] = to.y;
    state->To[2] = to.z;
    state->AxisMask = mask;
    state->Dimensions = static_cast<std::uint8_t>(dimensions);
    return tween;
}

// Starts as a straight line, which fills in the end value and the full axis mask, and then
// switches the shape. A power that is not finite becomes 0, negative powers are kept, and a count
// of 0 or less becomes 1.
Tween JumpOf(Node& node, TweenProperty property, Vec3 to, float power, int count, float seconds) {
    Tween tween = Line(node, property, to, seconds);
    TweenState* state = tween.State();
    state->Shape = TweenShape::Jump;
    state->JumpPower = std::isfinite(power) ? power : 0;
    state->JumpCount = std::max(count, 1);
    return tween;
}

Tween PunchOf(Node& node, TweenProperty property, Vec3 punch, float seconds, int vibrato, float elasticity) {
    Tween tween = NodeTween(node, TweenShape::Punch, property, seconds);
    TweenState* state = tween.State();
    // Uses the cleaned duration from the state rather than the raw argument, so the swings are
    // built for the same length as the tween runs.
    state->Punch.Build(punch, static_cast<float>(state->Duration), vibrato, elasticity);
    return tween;
}

Tween PathOf(Node& node, TweenProperty property, std::vector<Vec3> points, float seconds, int resolution) {
    Tween tween = NodeTween(node, TweenShape::Path, property, seconds);
    TweenState* state = tween.State();
    // Keeps the size of the length table bounded: a resolution of 0 becomes 1 and 500 becomes 100.
    state->PathResolution = std::clamp(resolution, 1, 100);
    // Room for the start point and the length table now, so the tween allocates nothing when it starts.
    points.reserve(points.size() + 1);
    state->PathShape.Reserve(static_cast<int>(points.size()) + 1, state->PathResolution);
    // Moved last because the reservations above still need the number of points.
    state->Waypoints = std::move(points);
    return tween;
}

} // namespace

Tween::Tween(TweenManager* owner, std::weak_ptr<const void> ownerLife, std::uint32_t slot, std::uint32_t slotGeneration)
    : manager(owner), managerLife(std::move(ownerLife)), index(slot), generation(slotGeneration) {}

TweenState* Tween::State() const {
    // The life token is tested before the raw manager pointer is used, since that pointer dangles
    // once the manager is destroyed.
    if (!manager || managerLife.expired())
        return nullptr;
    return manager->Find(index, generation);
}

Tween Tween::Move(Node& node, Vec3 to, float seconds) { return Line(node, TweenProperty::Position, to, seconds); }
Tween Tween::MoveX(Node& node, float to, float seconds) { return Line(node, TweenProperty::Position, {to, 0, 0}, seconds, 1); }
Tween Tween::MoveY(Node& node, float to, float seconds) { return Line(node, TweenProperty::Position, {0, to, 0}, seconds, 2); }
Tween Tween::MoveZ(Node& node, float to, float seconds) { return Line(node, TweenProperty::Position, {0, 0, to}, seconds, 4); }
Tween Tween::LocalMove(Node& node, Vec3 to, float seconds) { return Line(node, TweenProperty::LocalPosition, to, seconds); }
Tween Tween::LocalMoveX(Node& node, float to, float seconds) {
    return Line(node, TweenProperty::LocalPosition, {to, 0, 0}, seconds, 1);
}
Tween Tween::LocalMoveY(Node& node, float to, float seconds) {
    return Line(node, TweenProperty::LocalPosition, {0, to, 0}, seconds, 2);
}
Tween Tween::LocalMoveZ(Node& node, float to, float seconds) {
    return Line(node, TweenProperty::LocalPosition, {0, 0, to}, seconds, 4);
}
// Two dimensions with mask 3 (x and y); the single-axis versions below keep both dimensions and
// narrow only the mask.
Tween Tween::AnchorPos(Node& node, Vec2 to, float seconds) {
    return Line(node, TweenProperty::AnchoredPosition, {to.x, to.y, 0}, seconds, 3, 2);
}
Tween Tween::AnchorPosX(Node& node, float to, float seconds) {
    return Line(node, TweenProperty::AnchoredPosition, {to, 0, 0}, seconds, 1, 2);
}
Tween Tween::AnchorPosY(Node& node, float to, float seconds) {
    return Line(node, TweenProperty::AnchoredPosition, {0, to, 0}, seconds, 2, 2);
}

Tween Tween::Scale(Node& node, Vec3 to, float seconds) { return Line(node, TweenProperty::Scale, to, seconds); }
Tween Tween::Scale(Node& node, float to, float seconds) { return Line(node, TweenProperty::Scale, {to, to, to}, seconds); }
Tween Tween::Rotate(Node& node, Vec3 eulerDegrees, float seconds) {
    return Line(node, TweenProperty::Rotation, eulerDegrees, seconds);
}

Tween Tween::Jump(Node& node, Vec3 to, float power, int count, float seconds) {
    return JumpOf(node, TweenProperty::Position, to, power, count, seconds);
}
Tween Tween::LocalJump(Node& node, Vec3 to, float power, int count, float seconds) {
    return JumpOf(node, TweenProperty::LocalPosition, to, power, count, seconds);
}

Tween Tween::PunchScale(Node& node, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return PunchOf(node, TweenProperty::Scale, punch, seconds, vibrato, elasticity);
}
Tween Tween::PunchPosition(Node& node, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return PunchOf(node, TweenProperty::LocalPosition, punch, seconds, vibrato, elasticity);
}
Tween Tween::PunchRotation(Node& node, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return PunchOf(node, TweenProperty::Rotation, punch, seconds, vibrato, elasticity);
}

Tween Tween::Path(Node& node, std::vector<Vec3> points, float seconds, int resolution) {
    return PathOf(node, TweenProperty::Position, std::move(points), seconds, resolution);
}
Tween Tween::LocalPath(Node& node, std::vector<Vec3> points, float seconds, int resolution) {
    return PathOf(node, TweenProperty::LocalPosition, std::move(points), seconds, resolution);
}

// Records no target node, so SetLink is the way to tie such a tween to the life of a node.
Tween Tween::Value(float from, float to, float seconds, std::function<void(float)> setter) {
    Tween tween = TweenManager::Current().Create(TweenShape::Line, TweenProperty::Value);
    TweenState* state = tween.State();
    state->Duration = Seconds(seconds);
    state->From[0] = from;
    state->To[0] = to;
    state->Dimensions = 1;
    state->Setter = std::move(setter);
    return tween;
}

// The 0 passed as the start is only a placeholder; the getter supplies the real one.
Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds) {
    Tween tween = Value(0, to, seconds, std::move(setter));
    tween.State()->Getter = std::move(getter);
    return tween;
}

// The array behind `to` must hold at least as many floats as the clamped dimensions, because that
// many are copied: 0 still copies one, and 9 copies four. The access functions are plain function
// pointers, so lambdas passed here cannot capture anything.
Tween Tween::OfComponent(Component& component, ComponentReader read, ComponentWriter write, const float to[4],
                         int dimensions, float seconds) {
    // A component without a node still gets a tween, from the current manager and with no target
    // node.
    Node* node = component.GetNode();
    Tween tween = node ? TweenManager::ForNode(*node).Create(TweenShape::Line, TweenProperty::ComponentColor)
                       : TweenManager::Current().Create(TweenShape::Line, TweenProperty::ComponentColor);
    TweenState* state = tween.State();
    state->Duration = Seconds(seconds);
    state->HasComponent = true;
    state->TargetComponent = component.GetHandle();
    if (node) {
        // The node is recorded beside the component so that calls that work by node can find this
        // tween too.
        state->HasTarget = true;
        state->Target = node->GetHandle();
    }
    state->Access = {read, write};
    state->Dimensions = static_cast<std::uint8_t>(std::clamp(dimensions, 1, 4));
    std::copy(to, to + state->Dimensions, state->To);
    return tween;
}

// The casts in the access functions hold because OfComponent pairs them with the very component
// given here, which is a Graphic.
Tween Tween::Color(Graphic& graphic, Engine::Color to, float seconds) {
    const float values[4] = {to.r, to.g, to.b, to.a};
    return OfComponent(
        graphic,
        [](Component& c, float out[4]) {
            Engine::Color color = static_cast<Graphic&>(c).GetColor();
            out[0] = color.r;
            out[1] = color.g;
            out[2] = color.b;
            out[3] = color.a;
        },
        [](Component& c, const float in[4]) { static_cast<Graphic&>(c).SetColor({in[0], in[1], in[2], in[3]}); },
        values, 4, seconds);
}

// Touches one value, the alpha, so it does not write the colour channels as Color does; the three
// zeros are never copied.
Tween Tween::Fade(Graphic& graphic, float alpha, float seconds) {
    const float values[4] = {alpha, 0, 0, 0};
    return OfComponent(
        graphic, [](Component& c, float out[4]) { out[0] = static_cast<Graphic&>(c).Alpha(); },
        [](Component& c, const float in[4]) { static_cast<Graphic&>(c).SetAlpha(in[0]); }, values, 1, seconds);
}

Tween Tween::Fill(Image& image, float amount, float seconds) {
    const float values[4] = {amount, 0, 0, 0};
    return OfComponent(
        image, [](Component& c, float out[4]) { out[0] = static_cast<Image&>(c).FillAmount(); },
        [](Component& c, const float in[4]) { static_cast<Image&>(c).SetFillAmount(in[0]); }, values, 1, seconds);
}

// Clears both explicit parameters and any curve, so nothing from an earlier SetEase call lingers.
Tween& Tween::SetEase(Ease ease) {
    if (TweenState* state = State()) {
        state->EaseType = ease;
        state->ParametersSet = false;
        state->Curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (TweenState* state = State()) {
        state->EaseType = ease;
        state->Parameters = {overshootOrAmplitude, period};
        state->ParametersSet = true;
        state->Curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    return SetEase(std::make_shared<const AnimationCurve>(std::move(curve)));
}

// Sets only the curve; the named ease and its parameters stay stored. A null pointer removes the
// curve.
Tween& Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    if (TweenState* state = State())
        state->Curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* state = State()) {
        // Joining a sequence has already moved the delay into the item's start time and zeroed it,
        // so a later change here could not shift the item.
        if (state->Started || state->InSequence)
            Log::Warning("Tween: a delay set after the tween started or joined a sequence has no effect");
        else
            state->Delay = Seconds(seconds);
    }
    return *this;
}

// Ignored without a warning once the tween has started, unlike a late delay.
Tween& Tween::SetRelative(bool relative) {
    if (TweenState* state = State()) {
        if (!state->Started)
            state->Relative = relative;
    }
    return *this;
}

Tween& Tween::SetLink(Node& node) {
    if (TweenState* state = State()) {
        state->HasLink = true;
        state->Link = node.GetHandle();
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenState* state = State())
        state->OnUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenState* state = State())
        state->OnComplete = std::move(callback);
    return *this;
}

// The State check also guards the manager pointer, which must not be used after its manager is
// gone.
void Tween::Kill() {
    if (State())
        manager->Kill(index, generation);
}

void Tween::Complete() {
    if (State())
        manager->Complete(index, generation);
}

// A state can still be found after its tween was killed or completed, so finding it is not enough
// and both flags are checked.
bool Tween::IsActive() const {
    TweenState* state = State();
    return state && !state->Killed && !state->Completed;
}

float Tween::Duration() const {
    TweenState* state = State();
    return state ? static_cast<float>(state->Duration) : 0;
}

float Tween::Elapsed() const {
    TweenState* state = State();
    // A LastTime of zero or below reads as 0, so callers never see a negative time.
    return state && state->LastTime > 0 ? static_cast<float>(state->LastTime) : 0;
}

// Returns 0 when no manager exists for the node, since there is then nothing to kill.
int Tween::Kill(const Node& node, bool complete) {
    TweenManager* manager = TweenManager::Existing(&node);
    return manager ? manager->KillTarget(node, complete) : 0;
}

bool Tween::IsTweening(const Node& node) {
    TweenManager* manager = TweenManager::Existing(&node);
    return manager && manager->IsTweening(node);
}

void Tween::KillAll() {
    if (TweenManager* manager = TweenManager::Existing(nullptr))
        manager->KillAll();
}

} // namespace Quillmere::Engine
