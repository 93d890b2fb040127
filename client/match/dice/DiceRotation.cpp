/*
 * A request stores the node's present rotation and the chosen target, then Update blends between
 * them until rotationTime has passed; requests made meanwhile are dropped.
 */
#include "client/match/dice/DiceRotation.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace Quillmere::Match {

void DiceRotation::RotateToTargetRotation(int index) {
    if (index < 0 || index >= static_cast<int>(targetRotations.size()) || isRotating)
        return;
    currentRotationIndex = index;
    isRotating = true;
    elapsed = 0;
    startRotation = GetNode()->Rotation();
    targetRotation = targetRotations[static_cast<std::size_t>(index)].eulerRotation;
}

void DiceRotation::Update(float dt) {
    if (!isRotating)
        return;
    elapsed += dt;
    // The last frame writes the exact target, so a long dt cannot overshoot; a zero rotationTime
    // ends here too.
    if (elapsed >= rotationTime) {
        GetNode()->SetRotation(targetRotation);
        isRotating = false;
        return;
    }
    const float t = rotationTime > 0 ? std::clamp(elapsed / rotationTime, 0.0f, 1.0f) : 1.0f;
    GetNode()->SetRotation(Engine::Lerp(startRotation, targetRotation, t));
}

} // namespace Quillmere::Match
