/*
 * Moves a node through random points to an end point above a target. Set draws the points, appends
 * the end and starts the tween; its updates switch the child on near the end, and its completion
 * calls the stored callback before scheduling the node's destruction.
 */
#include "client/match/towers/RandomCurvedMovement.h"

#include "client/match/board/BoardSpace.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/support/Random.h"

namespace Quillmere::Match {

void RandomCurvedMovement::GenerateRandomWaypoints() {
    randomWaypoints.clear();
    // x and z spread both ways from the start but y only upwards: from a height of 2, points lie
    // between 2 and 7.
    const Engine::Vec3 p = GetNode()->Position();
    for (int i = 0; i < numberOfWaypoints; ++i)
        randomWaypoints.push_back({Engine::Random::Range(p.x - Spread, p.x + Spread), Engine::Random::Range(p.y, p.y + Spread),
            Engine::Random::Range(p.z - Spread, p.z + Spread)});
}

void RandomCurvedMovement::Set(Engine::Node* target, std::function<void()> onCompleteCall) {
    onComplete = std::move(onCompleteCall);
    GenerateRandomWaypoints();
    const Engine::Vec3 at = target ? BoardSpace::PositionOf(*target, *GetNode()) : GetNode()->Position();
    // Fixed once here, so a target that moves later is not followed. Without a target the path
    // curves back to 0.7 above its own start.
    targetPosition = at + Engine::Vec3{0, TargetLift, 0};
    std::vector<Engine::Vec3> points = randomWaypoints;
    points.push_back(targetPosition);

    Engine::Node* node = GetNode();
    Engine::Handle<Engine::Component> self = GetHandle();
    Engine::Tween::LocalPath(*node, std::move(points), moveDuration, PathResolution)
        .SetEase(easeType)
        .OnUpdate([self, node] {
            auto* mover = static_cast<RandomCurvedMovement*>(self.Get());
            if (!mover || mover->childActivated)
                return;
            if ((node->Position() - mover->targetPosition).Length() <= mover->activationDistance) {
                if (mover->childToActivate)
                    mover->childToActivate->SetActive(true);
                // Set even without a child, which ends the distance checks.
                mover->childActivated = true;
            }
        })
        .OnComplete([self, node] {
            auto* mover = static_cast<RandomCurvedMovement*>(self.Get());
            if (!mover)
                return;
            if (mover->onComplete)
                mover->onComplete();
            Engine::Node::Destroy(node, DestroyAfterArrivalSeconds);
        });
}

} // namespace Quillmere::Match
