#pragma once
// The board object that plays an activated booster. Its kind (`id`, set on the template) fixes where it
// stands, its sound and how it ends: 1 takes the opponent's first die with a glove until the server releases
// it; 2 and 3 lay new tokens from their animation's events and remove themselves after its end event; any
// other kind only shows itself and stays.

#include "client/match/network/Side.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"
#include "engine/support/Math.h"
#include "messages/MatchMessages.h"

#include <string>
#include <vector>

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Match {

class BoosterObject : public Engine::Component {
public:
    static constexpr int DiceLockKind = 1;
    static constexpr int FireKind = 2;
    static constexpr int ExplosionKind = 3;
    static constexpr const char* GloveState = "Booster_BoxingGlove_";
    static constexpr const char* GloveReturnState = "Booster_BoxingGlove_DiceReturn";
    // Names of the animation events a clip may carry (bound to the methods of the same name).
    static constexpr const char* FireEvent = "OnAnimFireEvent";
    static constexpr const char* ExplosionEvent = "OnAnimExplosionEvent";
    static constexpr const char* Booster2EndEvent = "OnBooster2EndAims";
    static constexpr const char* Booster3EndEvent = "OnBooster3EndAims";
    static constexpr int Kind2EndMilliseconds = 1000;
    static constexpr int Kind3EndMilliseconds = 3000;
    static constexpr float GrenadeOffsetX = 0.6f;
    static constexpr float JumpMinHeight = 0.2f, JumpMaxHeight = 0.4f;
    static constexpr float JumpMinSeconds = 0.5f, JumpMaxSeconds = 0.8f;

    BoosterObject() = default;
    BoosterObject(const BoosterObject& other) = default;

    // The kind.
    int id = 0;
    // Positions on the two halves, in the board's units (the space of the object's parent).
    Engine::Vec3 posUp{};
    Engine::Vec3 posDown{};
    Engine::Animator* anim = nullptr;
    // The side of the player who activated it.
    Side thisSide = Side::Down;
    // Template of a RandomCurvedMovement flier (the fire hat) and of the grenade.
    Engine::Node* hatFireObject = nullptr;
    Engine::Node* gerenadeObject = nullptr;
    Models::PlayerRoundInfo newPlayerRoundInfoAfterBooster;
    // The object's clips, added to `anim` when the object wakes, with their named events bound to this
    // object (so that a copy's events call the copy and not the template).
    std::vector<Engine::AnimationClip> clips;
    // The state the object plays as soon as it wakes (kinds 2 and 3: the clip that lays the tokens); empty
    // for none.
    std::string entryState;

    int BoosterID() const { return id; }

    void Set(Side side, const Models::PlayerRoundInfo& newPlayerRoundInfo);
    void End();

    // Animation events.
    void OnAnimFireEvent();
    void OnAnimExplosionEvent();
    void OnBooster2EndAims();
    void OnBooster3EndAims();

    bool IsEnding() const { return ending; }

    void Awake() override;
    static constexpr auto ReferenceFields() { return Engine::References<&BoosterObject::anim, &BoosterObject::hatFireObject, &BoosterObject::gerenadeObject, &BoosterObject::clips>{}; }

private:
    Engine::Routine EndRoutine();
    void BindClips();

    bool ending = false;
};

} // namespace Quillmere::Match
