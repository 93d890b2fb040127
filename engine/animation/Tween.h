#pragma once
// Tweens: a property of a node (or an interface element, or a plain value) driven from its current value
// to an end value over time along an easing curve. Made by the static factories below and then configured
// by chaining:
//
//   Tween::Move(*coin, target, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//
// A tween's clock starts when it is made; it captures its start value when its delay is over. A tween
// whose target node (or component) is destroyed is killed without calling any callback. The handle is a
// weak name: using it after the tween has ended does nothing.

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Ease.h"
#include "engine/scene/Handle.h"
#include "engine/support/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quillmere::Engine {

class Node;
class Component;
class Graphic;
class Image;
class TweenManager;
struct TweenState;

class Tween {
public:
    Tween() = default;

    // Positions: world (Move), local (LocalMove), or one axis of them; the anchored position of an
    // interface element.
    static Tween Move(Node& node, Vec3 to, float seconds);
    static Tween MoveX(Node& node, float to, float seconds);
    static Tween MoveY(Node& node, float to, float seconds);
    static Tween MoveZ(Node& node, float to, float seconds);
    static Tween LocalMove(Node& node, Vec3 to, float seconds);
    static Tween LocalMoveX(Node& node, float to, float seconds);
    static Tween LocalMoveY(Node& node, float to, float seconds);
    static Tween LocalMoveZ(Node& node, float to, float seconds);
    static Tween AnchorPos(Node& node, Vec2 to, float seconds);
    static Tween AnchorPosX(Node& node, float to, float seconds);
    static Tween AnchorPosY(Node& node, float to, float seconds);

    // Local scale and local Euler angles (degrees, blended as plain numbers, not along the shortest arc).
    static Tween Scale(Node& node, Vec3 to, float seconds);
    static Tween Scale(Node& node, float to, float seconds);
    static Tween Rotate(Node& node, Vec3 eulerDegrees, float seconds);

    // `count` arcs of height `power` (negative arcs dip) while moving to `to`; the ease shapes the whole jump.
    static Tween Jump(Node& node, Vec3 to, float power, int count, float seconds);
    static Tween LocalJump(Node& node, Vec3 to, float power, int count, float seconds);

    // Swings out by `punch` and back around the start value, `vibrato` swings per second, each swing back
    // reaching `elasticity` (0..1) of the one before; ends where it began.
    static Tween PunchScale(Node& node, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(Node& node, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(Node& node, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);

    // A Catmull-Rom curve from the current position through `points`, at constant speed; `resolution`
    // samples per segment measure the length.
    static Tween Path(Node& node, std::vector<Vec3> points, float seconds, int resolution = 10);
    static Tween LocalPath(Node& node, std::vector<Vec3> points, float seconds, int resolution = 10);

    // Plain values: from..to handed to `setter` every frame, or from getter() to `to`.
    static Tween Value(float from, float to, float seconds, std::function<void(float)> setter);
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float seconds);

    // Interface elements: the tint colour or only its alpha (images and text labels), an image's fill amount.
    static Tween Color(Graphic& graphic, Engine::Color to, float seconds);
    static Tween Fade(Graphic& graphic, float alpha, float seconds);
    static Tween Fill(Image& image, float amount, float seconds);

    // Up to four floats of a component, read and written through `read` and `write`; `dimensions` says
    // how many of the four are used. The tween goes with the component.
    using ComponentReader = void (*)(Component&, float out[4]);
    using ComponentWriter = void (*)(Component&, const float in[4]);
    static Tween OfComponent(Component& component, ComponentReader read, ComponentWriter write,
                             const float to[4], int dimensions, float seconds);

    // Configuration. Each returns the same tween so that calls chain.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
    // Eases by a curve; its keys' time range is stretched over the tween.
    Tween& SetEase(AnimationCurve curve);
    Tween& SetEase(std::shared_ptr<const AnimationCurve> curve);
    // Waits this long before capturing the start value and moving. Has no effect once the tween runs.
    Tween& SetDelay(float seconds);
    // The end value is added to the start value.
    Tween& SetRelative(bool relative = true);
    // Kills the tween (without callbacks) when `node` is destroyed; for tweens that have no node target.
    Tween& SetLink(Node& node);
    // Called after every frame's new value (the last one included), and once when the tween ends.
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween where it is; no callback runs.
    void Kill();
    // Jumps to the end value at once and runs the completion callback (and, for a sequence, every child's
    // and callback's that has not run yet).
    void Complete();

    // The tween exists and has neither completed nor been killed.
    bool IsActive() const;
    float Duration() const;
    // Seconds since the tween started moving (after its delay), capped at its duration.
    float Elapsed() const;
    explicit operator bool() const { return IsActive(); }

    // By target: every tween of `node` (its interface elements' included), killed or completed.
    static int Kill(const Node& node, bool complete = false);
    static bool IsTweening(const Node& node);
    static void KillAll();

    // For the tween system itself.
    Tween(TweenManager* manager, std::weak_ptr<const void> managerLife, std::uint32_t index,
          std::uint32_t generation);
    TweenState* State() const;
    TweenManager* Manager() const { return State() ? manager : nullptr; }
    std::uint32_t Index() const { return index; }
    std::uint32_t Generation() const { return generation; }

private:
    TweenManager* manager = nullptr;
    std::weak_ptr<const void> managerLife;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

} // namespace Quillmere::Engine
