#pragma once
// Turns its node to one of a set of stored orientations, blending the Euler angles as plain numbers (not
// along the shortest arc) over rotationTime.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

#include <vector>

namespace Quillmere::Match {

struct CustomRotation {
    Engine::Vec3 eulerRotation{};
};

class DiceRotation : public Engine::Component {
public:
    std::vector<CustomRotation> targetRotations;
    float rotationTime = 0.5f;
    int currentRotationIndex = 0;
    bool isRotating = false;

    // Ignored for an index outside the list or while a rotation runs.
    void RotateToTargetRotation(int index);

    void Update(float dt) override;

private:
    Engine::Vec3 startRotation{};
    Engine::Vec3 targetRotation{};
    float elapsed = 0;
};

} // namespace Quillmere::Match
