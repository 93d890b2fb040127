/*
 * Flies a die picture to a target on a bent path while it grows from nothing, then switches a bool
 * on the target's animator on and off again. Set starts both tweens; the end of the path calls
 * OnMovementComplete, which marks the arrival and books the node's removal. Everything after the
 * flight hangs on that path, so Set needs a target.
 */
#include "client/match/towers/MoveAndScaleWithTween.h"

#include "client/match/board/BoardSpace.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/support/Random.h"
#include "engine/ui/Image.h"

namespace Quillmere::Match {

void MoveAndScaleWithTween::Set(Engine::Node* target, int diceIndex) {
    targetPosition = target;
    // Overwrites any earlier scaleDuration, so that the growth ends together with the flight.
    scaleDuration = moveTime;
    MoveOnRandomCurve();
    ScaleObject();
    // The index counts from 0. One without a picture is logged and leaves the image as it was; the
    // flight goes on.
    if (diceImg) {
        if (diceIndex >= 0 && diceIndex < static_cast<int>(diceSprites.size()))
            diceImg->SetSprite(diceSprites[static_cast<std::size_t>(diceIndex)]);
        else
            Log::Error("MoveAndScaleWithTween: no die picture for " + std::to_string(diceIndex));
    }
}

void MoveAndScaleWithTween::MoveOnRandomCurve() {
    if (!targetPosition) {
        Log::Warning("No target position assigned.");
        return;
    }
    Engine::Node* node = GetNode();
    const Engine::Vec3 start = node->Position();
    // The path starts where the effect stands; the middle point bends it a little differently each time.
    std::vector<Engine::Vec3> points{start + Engine::Random::Shared().InsideUnitSphere() * routeRandomness,
        BoardSpace::PositionOf(*targetPosition, *node)};
    // Effect and target can both be destroyed during the flight, so the callback holds handles and
    // looks them up on arrival.
    Engine::Handle<Engine::Component> self = GetHandle();
    Engine::NodeHandle target = targetPosition->GetHandle();
    Engine::Tween::LocalPath(*node, std::move(points), moveTime, PathResolution)
        .SetEase(moveEaseType)
        .OnComplete([self, target] {
            if (auto* effect = static_cast<MoveAndScaleWithTween*>(self.Get()))
                effect->OnMovementComplete(target.Get());
        });
}

void MoveAndScaleWithTween::ScaleObject() {
    if (!scaleCurve) {
        Log::Warning("No scale curve assigned.");
        return;
    }
    Engine::Node* node = GetNode();
    // Starting from zero makes the tween grow the node to 1, whatever scale it had before. Without
    // a curve this is not reached and the scale stays.
    node->SetScale(Engine::Vec3{0, 0, 0});
    Engine::Tween::Scale(*node, 1.0f, scaleDuration).SetEase(scaleCurve);
}

void MoveAndScaleWithTween::OnMovementComplete(Engine::Node* targetPos) {
    (void)targetPos;
    arrived = true;
    if (targetAnimatorController) {
        Engine::Animator* animator = targetAnimatorController;
        const std::string parameter = targetAnimationTrigger;
        animator->SetBool(parameter, true);
        // The reset belongs to the card's animator, not to this effect, so that it still happens when the
        // effect is gone before the reset delay is over.
        Engine::Handle<Engine::Component> card = animator->GetHandle();
        // The tween changes nothing and serves as a timer. It captures the handle and a copy of
        // the parameter name, so it needs nothing from the effect.
        Engine::Tween::Value(0, 1, animationResetDelay, [](float) {})
            .SetLink(*animator->GetNode())
            .OnComplete([card, parameter] {
                if (auto* target = static_cast<Engine::Animator*>(card.Get()))
                    target->SetBool(parameter, false);
            });
    } else {
        Log::Warning("MoveAndScaleWithTween: no target animator assigned.");
    }
    Engine::Node::Destroy(GetNode(), DestroyAfterArrivalSeconds);
}

} // namespace Quillmere::Match
