#include "client/match/towers/NukeFlight.h"

#include "engine/animation/Ease.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmere::Match {

namespace {
// The share of the clip spent lifting off the pad, how far it rises meanwhile, and how far the curve bows
// out, as a share of the distance to the target.
constexpr float LiftShare = 0.12f;
constexpr Engine::Vec3 LiftedBy{0, 0.1f, 0};
constexpr float Bow = 0.3f;
} // namespace

NukeFlight NukeFlight::To(Engine::Vec3 target, float length, float arriveSeconds) {
    NukeFlight flight;
    flight.target = target;
    const float span = std::sqrt(target.x * target.x + target.y * target.y);
    Engine::Vec3 side = span > 0 ? Engine::Vec3{target.y / span, -target.x / span, 0} : Engine::Vec3{};
    // Both sides' missiles bow out to the right of the board, which is where the pads stand.
    if (side.x < 0)
        side = side * -1.0f;
    flight.control = target * 0.5f + side * (span * Bow);
    flight.liftSeconds = length * LiftShare;
    flight.arriveSeconds = std::max(arriveSeconds, flight.liftSeconds + 0.01f);
    return flight;
}

Engine::Vec3 NukeFlight::PointAt(float u) const {
    // A quadratic curve from the pad (the origin) through the bow to the target.
    return control * (2 * (1 - u) * u) + target * (u * u);
}

void NukeFlight::Place(Engine::Node& missile, float time) const {
    if (time < liftSeconds) {
        // Lift-off: a rumble on the pad as it grows.
        const float p = time / liftSeconds;
        const float rumble = 0.04f * std::sin(time * 90.0f) * (1 - p);
        const float scale = 1 + 0.2f * Engine::Evaluate(Engine::Ease::OutQuad, p);
        missile.SetPosition(Engine::Vec3{rumble, 0, 0} + LiftedBy * p);
        missile.SetRotation({});
        missile.SetScale({scale, scale, 1});
        return;
    }
    const float u = Engine::Evaluate(Engine::Ease::InOutQuad,
        std::clamp((time - liftSeconds) / (arriveSeconds - liftSeconds), 0.0f, 1.0f));
    missile.SetPosition(PointAt(u) + LiftedBy * (1 - u));
    // Nose along the curve: the picture points up the screen at rest.
    const Engine::Vec3 tangent = control * (2 * (1 - u)) + (target - control) * (2 * u);
    const float degrees = std::atan2(tangent.y, tangent.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
    missile.SetRotation({0, 0, degrees});
    const float scale = 1.2f + 0.45f * std::sin(std::numbers::pi_v<float> * u) - 0.3f * u;
    missile.SetScale({scale, scale, 1});
}

} // namespace Quillmere::Match
