/*
 * Plays one tower's part in a match: Shoot and GetDamage choose animations, effects and sounds by
 * ammo type, and DestroyTower starts the delayed fall. Effects are short-lived copies made by
 * SpawnEffect, and a cannon shot also goes through Fire, which asks the controller for the
 * opposing tower. No health is kept here; the caller says when it has reached zero. The views must
 * be set before these calls, as they supply the animators and the turret point.
 */
#include "client/match/towers/Tower.h"

#include "client/match/board/BoardSpace.h"
#include "client/match/board/MatchAudio.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/towers/Projectile.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace Quillmere::Match {

void Tower::Awake() {
    audioS.SetVolume(Volume);
    audioS.SetOutput(MatchAudio::SfxGroup());
}

Engine::Node* Tower::SpawnEffect(Engine::Node* vfxTemplate, Engine::Node& parent) {
    if (!vfxTemplate)
        return nullptr;
    Engine::Node* copy = Engine::Node::Instantiate(*vfxTemplate, &parent);
    if (!copy)
        return nullptr;
    copy->SetPosition({});
    copy->SetActive(true);
    // Removal is scheduled at once, so callers keep no track of the copy, but the returned pointer
    // is good only for adjusting it straight away.
    Engine::Node::Destroy(copy, EffectSeconds);
    return copy;
}

void Tower::Fire(Engine::Node* projectileTemplate, float delay, float seconds) {
    auto* controller = GameplayController::Instance();
    Tower* target = controller ? controller->TowerOf(OtherSide(views.side)) : nullptr;
    Engine::Node* parent = GetNode()->Parent();
    // Without a template, an opponent or a shared space to fly in, the ball is left out and the
    // rest of the shot still plays.
    if (!projectileTemplate || !target || !target->TurretPos() || !parent)
        return;
    Engine::Node* copy = Engine::Node::Instantiate(*projectileTemplate, parent);
    auto* projectile = copy ? copy->GetComponent<Projectile>() : nullptr;
    if (!projectile)
        return;
    copy->SetActive(true);
    // Both turret points are worked out relative to the copy, so it has to be in place under its
    // parent first.
    projectile->Launch(BoardSpace::PositionOf(*views.turretPos, *copy), BoardSpace::PositionOf(*target->TurretPos(), *copy), delay,
        seconds);
}

void Tower::Shoot(Ammo ammoType) {
    switch (ammoType) {
    case Ammo::Grenade:
        // The commander's throw is all there is to see; the hit shows when the controller plays it.
        views.charAnim->Play(GrenadeThrowState);
        break;
    case Ammo::Cannon:
        views.anim->Play(CanonShotState);
        views.charAnim->Play(CommanderShotState);
        SpawnEffect(views.muzzleVfx, *views.turretPos);
        // The ball leaves at once; the controller's flight time is turned into seconds, so 600 ms
        // would give 0.6.
        Fire(views.cannonBall, 0, GameplayController::CannonFlightMilliseconds / 1000.0f);
        MatchAudio::PlayOnce(audioS, &Services::AudioManager::cannonHit);
        break;
    case Ammo::Nuke:
        // The nuke object flies by itself.
        break;
    }
}

void Tower::GetDamage(Ammo ammoType, bool isTowerHealthZero) {
    // A tower brought to zero only shows the hit; it falls when the match-end event arrives.
    if (!isTowerHealthZero) {
        views.anim->Play(GettingDamageState);
        views.charAnim->Play(CommanderHitState);
    }
    Engine::Node* vfx = nullptr;
    switch (ammoType) {
    case Ammo::Grenade:
        vfx = views.gerenadeDamageVfx;
        MatchAudio::PlayOnce(audioS, &Services::AudioManager::nukeHit);
        break;
    case Ammo::Nuke:
        vfx = views.nuke2DamageVfx;
        MatchAudio::PlayOnce(audioS, &Services::AudioManager::nukeHit);
        break;
    case Ammo::Cannon:
        // Silent: the cannon's sound played at the shot.
        vfx = views.damageVfx;
        break;
    }
    if (Engine::Node* effect = SpawnEffect(vfx, *views.turretPos)) {
        Engine::Vec3 at = effect->Position();
        // SpawnEffect has centred the copy on the turret point, so x ends at 0.5 for the upper
        // side and -0.5 for the other.
        at.x += views.side == Side::Up ? HitOffsetX : -HitOffsetX;
        effect->SetPosition(at);
    }
}

void Tower::DestroyTower() { StartRoutine(DestroyTowerRoutine()); }

Engine::Routine Tower::DestroyTowerRoutine() {
    co_await Engine::WaitMilliseconds(DestroyDelayMilliseconds);
    views.anim->Reset();
    // Start both clips together: they have the same length, and the commander leaves at 0.3 of it,
    // just as the tower stops swelling and begins to sink.
    views.anim->Play(DestructionState);
    views.charAnim->Play(CommanderDestructionState);
    MatchAudio::PlayOnce(audioS, &Services::AudioManager::towerDestruction);
}

} // namespace Quillmere::Match
