#pragma once
// A flier that wanders along a random Catmull-Rom curve to a point just above its target, shows a child
// when it comes close, reports its arrival and removes itself 5 s later.

#include "engine/animation/Ease.h"
#include "engine/scene/Component.h"
#include "engine/support/Math.h"

#include <functional>
#include <vector>

namespace Quillmere::Match {

class RandomCurvedMovement : public Engine::Component {
public:
    static constexpr float TargetLift = 0.7f;
    static constexpr float Spread = 5;
    static constexpr int PathResolution = 10;
    static constexpr float DestroyAfterArrivalSeconds = 5;

    Engine::Vec3 targetPosition{};
    Engine::Node* childToActivate = nullptr;
    int numberOfWaypoints = 5;
    float moveDuration = 5;
    Engine::Ease easeType = Engine::Ease::InOutSine;
    float activationDistance = 0.5f;
    std::vector<Engine::Vec3> randomWaypoints;
    bool childActivated = false;
    std::function<void()> onComplete;

    void Set(Engine::Node* target, std::function<void()> onComplete);
    void GenerateRandomWaypoints();

    static constexpr auto ReferenceFields() { return Engine::References<&RandomCurvedMovement::childToActivate>{}; }
};

} // namespace Quillmere::Match
