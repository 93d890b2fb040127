#pragma once
// One side's tower: a cannon with a commander figure who also throws grenades. Fires, shows hits at its
// turret point and falls when the match is lost.

#include "client/match/network/Side.h"
#include "client/match/towers/Ammo.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class Animator;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class Tower : public Engine::Component {
public:
    static constexpr const char* GrenadeThrowState = "GrenadeThrow";
    static constexpr const char* CanonShotState = "CanonShot";
    static constexpr const char* CommanderShotState = "Commander_Shot";
    static constexpr const char* GettingDamageState = "GettingDamage";
    static constexpr const char* CommanderHitState = "Commander_Hit";
    static constexpr const char* DestructionState = "Destruction";
    static constexpr const char* CommanderDestructionState = "Commander_Tower_Destruction";
    static constexpr float EffectSeconds = 3;
    static constexpr float HitOffsetX = 0.5f;
    static constexpr int DestroyDelayMilliseconds = 1000;
    static constexpr float Volume = 0.1f;

    struct Views {
        Side side = Side::Down;
        // Where shots start and hits show; the target of collected damage and grenade tokens.
        Engine::Node* turretPos = nullptr;
        Engine::Animator* anim = nullptr;
        Engine::Animator* charAnim = nullptr;
        // Hidden effect templates.
        Engine::Node* muzzleVfx = nullptr;
        Engine::Node* damageVfx = nullptr;
        Engine::Node* nuke2DamageVfx = nullptr;
        Engine::Node* gerenadeDamageVfx = nullptr;
        // NOTE: configured but never shown; the nuke's hit uses nuke2DamageVfx.
        Engine::Node* nukeDamageVfx = nullptr;
        // Hidden Projectile template: the cannon ball seen crossing the board between a shot and its hit.
        Engine::Node* cannonBall = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "Tower");
        views = value;
    }
    const Views& GetViews() const { return views; }
    Side GetSide() const { return views.side; }
    Engine::Node* TurretPos() const { return views.turretPos; }

    void Shoot(Ammo ammoType);
    void GetDamage(Ammo ammoType, bool isTowerHealthZero);
    void DestroyTower();

    const Engine::AudioSource& AudioS() const { return audioS; }

    void Awake() override;

private:
    Engine::Routine DestroyTowerRoutine();
    // A copy of `vfxTemplate`, shown, under `parent`, destroyed after EffectSeconds.
    Engine::Node* SpawnEffect(Engine::Node* vfxTemplate, Engine::Node& parent);
    // Sends a copy of `projectileTemplate` from this turret to the opponent's, to land when the hit shows.
    void Fire(Engine::Node* projectileTemplate, float delay, float seconds);

    Views views;
    Engine::AudioSource audioS{"Tower"};
};

} // namespace Quillmere::Match
