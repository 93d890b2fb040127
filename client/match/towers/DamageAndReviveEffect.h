#pragma once
// A floating heal or damage number: rises to a random point of a small box above where it was made, scaling
// its child by a curve, shows a second object near the end of the rise and then removes itself.

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Ease.h"
#include "engine/scene/Component.h"
#include "engine/support/Math.h"

#include <string>

namespace Quillmere::Engine {
class TextLabel;
}

namespace Quillmere::Match {

class DamageAndReviveEffect : public Engine::Component {
public:
    static constexpr float RiseY = 1.5f;
    static constexpr float DestroyAfterShownSeconds = 2;

    DamageAndReviveEffect();

    Engine::TextLabel* valueText = nullptr;
    Engine::Node* childObject = nullptr;
    Engine::Node* delayedActivationObject = nullptr;
    Engine::Vec2 targetDimensions{1, 1};
    float moveDuration = 1;
    float activationTimeOffset = 0.2f;
    Engine::AnimationCurve scaleCurve;
    Engine::Ease moveEaseType = Engine::Ease::OutQuad;
    Engine::Vec2 targetPosition{};
    Engine::Vec3 initialChildScale{};
    // How far the number travels up. A HUD at the screen's top edge sends it down by as much instead: up
    // from there it would leave the screen before it could be read.
    float rise = RiseY;

    // Shows the signed amount ("+12", "-8") and starts the rise.
    void Set(const std::string& value);
    void UpdateScale(float progress);
    void ActivateObjectDelayed(float delay);

    static constexpr auto ReferenceFields() { return Engine::References<&DamageAndReviveEffect::valueText, &DamageAndReviveEffect::childObject, &DamageAndReviveEffect::delayedActivationObject>{}; }
};

} // namespace Quillmere::Match
