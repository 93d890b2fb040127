#pragma once
// Builds one side's tower (with its commander, turret point, clips and effect templates) and its nuke, and
// the effect templates the HUD and controller copy: the floating heal and damage numbers and the flying
// booster-charge effect. The clips are TowerClips', the bursts and the cannon ball TowerEffects'.

#include "client/match/network/Side.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match {

class Nuke;
class Tower;

class TowerLayout {
public:
    static constexpr const char* TowerDownName = "TowerDown";
    static constexpr const char* TowerUpName = "TowerUp";
    static constexpr const char* NukeDownName = "NukeDown";
    static constexpr const char* NukeUpName = "NukeUp";
    // Paths below a tower's node.
    static constexpr const char* TurretPath = "TurretPos";
    static constexpr const char* CommanderPath = "Commander";
    // The projectile templates below a tower's node; their copies fly under the tower's parent.
    static constexpr const char* CannonBallName = "CannonBall";
    // Clip lengths in seconds.
    static constexpr float ShotSeconds = 0.5f;
    static constexpr float HitSeconds = 0.4f;
    static constexpr float GrenadeThrowSeconds = 0.8f;
    static constexpr float DestructionSeconds = 1.5f;
    static constexpr float NukeMovementSeconds = 1.2f;
    static constexpr float NukeActivatedSeconds = 0.6f;
    // The share of the movement clip at which the missile reaches the opponent's tower (the hit shows at
    // the clip's end).
    static constexpr float NukeArrivalShare = 0.95f;

    struct Result {
        Tower* tower = nullptr;
        Nuke* nuke = nullptr;
    };
    static Result Build(Engine::Node& parent, Side side);

    // A hidden template carrying a DamageAndReviveEffect (green for heals, red for damage).
    static Engine::Node* BuildPopTemplate(Engine::Node& parent, bool isHeal);
    // A hidden template carrying a MoveAndScaleWithTween; `diceSprites` are the die pictures by value.
    static Engine::Node* BuildChargeEffectTemplate(Engine::Node& parent);
};

} // namespace Quillmere::Match
