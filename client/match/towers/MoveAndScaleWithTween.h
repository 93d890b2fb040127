#pragma once
// The booster-charge effect: flies from a die to the booster card along a slightly random curve while it
// grows from nothing, shows the charging die value, pokes the card's animator on arrival and removes itself.

#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Ease.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Engine {
class Animator;
class Image;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class MoveAndScaleWithTween : public Engine::Component {
public:
    static constexpr int PathResolution = 10;
    static constexpr float DestroyAfterArrivalSeconds = 2;

    Engine::Node* targetPosition = nullptr;
    float moveTime = 1;
    Engine::Ease moveEaseType = Engine::Ease::Linear;
    // Empty: no scaling (logged).
    std::shared_ptr<const Engine::AnimationCurve> scaleCurve;
    float scaleDuration = 0;
    float routeRandomness = 1;
    Engine::Animator* targetAnimatorController = nullptr;
    std::string targetAnimationTrigger;
    float animationResetDelay = 1;
    Engine::Image* diceImg = nullptr;
    // Indexed by die value.
    std::vector<Engine::SpriteRef> diceSprites;

    // `diceIndex` picks the picture from diceSprites: the charging die value. A value without a picture is
    // logged and shows none.
    void Set(Engine::Node* target, int diceIndex);
    void MoveOnRandomCurve();
    void ScaleObject();
    void OnMovementComplete(Engine::Node* targetPos);

    bool Arrived() const { return arrived; }

    static constexpr auto ReferenceFields() { return Engine::References<&MoveAndScaleWithTween::targetPosition, &MoveAndScaleWithTween::targetAnimatorController, &MoveAndScaleWithTween::diceImg>{}; }

private:
    bool arrived = false;
};

} // namespace Quillmere::Match
