/*
 * Set starts three things at once: a tween that carries the node, a tween of equal length that
 * drives UpdateScale, and a delayed call that shows the second object and then books the node's
 * removal. The node must already stand in its place, since Set reads its position and the child's
 * scale.
 */
#include "client/match/towers/DamageAndReviveEffect.h"

#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/support/Random.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Match {

DamageAndReviveEffect::DamageAndReviveEffect() : scaleCurve(Engine::AnimationCurve::Constant(0, 1, 1)) {}

void DamageAndReviveEffect::Set(const std::string& value) {
    Engine::Node* node = GetNode();
    const Engine::Vec3 start = node->Position();
    targetPosition = {start.x, start.y + rise};
    if (childObject)
        initialChildScale = childObject->Scale();
    if (valueText)
        valueText->SetText(value);

    // With the default 1 by 1 box and rise of 1.5, the number ends 1 to 2 units up and at most 0.5
    // to either side.
    const float rx = Engine::Random::Range(-targetDimensions.x / 2, targetDimensions.x / 2);
    const float ry = Engine::Random::Range(-targetDimensions.y / 2, targetDimensions.y / 2);
    Engine::Tween::LocalMove(*node, {targetPosition.x + rx, targetPosition.y + ry, start.z}, moveDuration)
        .SetEase(moveEaseType);
    Engine::Handle<Engine::Component> self = GetHandle();
    Engine::Tween::Value(0, 1, moveDuration, [self](float progress) {
        if (auto* effect = static_cast<DamageAndReviveEffect*>(self.Get()))
            effect->UpdateScale(progress);
    }).SetLink(*node);
    // By default this fires at 1 - 0.2 = 0.8 seconds, and the node goes 2 seconds later.
    ActivateObjectDelayed(moveDuration - activationTimeOffset);
}

void DamageAndReviveEffect::UpdateScale(float progress) {
    // Scales from the stored size, as using the current one would compound at each step.
    if (childObject)
        childObject->SetScale(initialChildScale * scaleCurve.Evaluate(progress));
}

void DamageAndReviveEffect::ActivateObjectDelayed(float delay) {
    Invoke("ActivateObjectDelayed", delay, [this] {
        if (delayedActivationObject)
            delayedActivationObject->SetActive(true);
        Engine::Node::Destroy(GetNode(), DestroyAfterShownSeconds);
    });
}

} // namespace Quillmere::Match
