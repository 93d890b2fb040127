/*
 * Animates one reward coin from where it appears to its target. Set starts an optional scatter
 * together with a scale punch; when the punch ends, the coin jumps to the target, and on landing
 * Arrive shrinks it, bumps the holder and schedules its destruction. The steps are chained through
 * tween callbacks that hold handles, since any of the nodes may disappear in between.
 */
#include "client/menu/shell/Coin_PrizeItem_VFX.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/support/Random.h"

namespace Quillmere::Menu {

void Coin_PrizeItem_VFX::Set(Engine::Node* tagert, Engine::Node* coin_Holder) {
    Engine::Node* self = GetNode();
    Engine::Node* shown = icon ? icon : self;
    const Engine::NodeHandle target = tagert ? tagert->GetHandle() : Engine::NodeHandle();
    const Engine::NodeHandle holder = coin_Holder ? coin_Holder->GetHandle() : Engine::NodeHandle();
    const Engine::Handle<Engine::Component> me = GetHandle();
    // Picks a point in a square around the start, keeping z. From x = 100 with a radius of 50, the
    // coin ends between 50 and 150. The move lasts as long as the punch, whose end starts the
    // jump.
    if (scatterRadius > 0) {
        Engine::Random& random = Engine::Random::Shared();
        const Engine::Vec3 from = self->WorldPosition();
        const Engine::Vec3 to{from.x + random.Float(-scatterRadius, scatterRadius), from.y + random.Float(-scatterRadius, scatterRadius), from.z};
        Engine::Tween::Move(*self, to, PunchSeconds).SetEase(Engine::Ease::OutCubic).SetLink(*self);
    }
    Engine::Tween::PunchScale(*shown, {1, 1, 1}, PunchSeconds, 10, 1).SetLink(*self).OnComplete([me, target, holder] {
        auto* vfx = static_cast<Coin_PrizeItem_VFX*>(me.Get());
        Engine::Node* to = target.Get();
        // With no target left to fly to, the coin removes itself and Arrive is skipped.
        if (!vfx || !to) {
            if (vfx)
                Engine::Node::Destroy(vfx->GetNode());
            return;
        }
        Engine::Random& random = Engine::Random::Shared();
        const float power = random.Float(vfx->jumpPower1, vfx->JumpPower2);
        const float seconds = random.Float(vfx->cycleLength1, vfx->cycleLength2);
        Engine::Node* node = vfx->GetNode();
        // The target's position is read once, at take-off, so later movement of the target is not
        // followed.
        Engine::Tween::Jump(*node, to->WorldPosition(), power, 1, seconds)
            .SetEase(Engine::Ease::InCubic)
            .SetLink(*node)
            .OnComplete([me, holder] {
                if (auto* landed = static_cast<Coin_PrizeItem_VFX*>(me.Get()))
                    landed->Arrive(holder.Get());
            });
    });
}

void Coin_PrizeItem_VFX::Arrive(Engine::Node* holder) {
    Engine::Node* self = GetNode();
    if (animator)
        animator->SetBool(ReachedTargetFlag, true);
    Engine::Tween::Scale(icon ? *icon : *self, 0.0f, ShrinkSeconds).SetEase(Engine::Ease::InOutFlash).SetLink(*self);
    if (holder) {
        const Engine::NodeHandle bumped = holder->GetHandle();
        // Not linked to the coin, which is destroyed shortly after; the callback checks the
        // holder's handle and then eases its scale back to exactly 1.
        Engine::Tween::PunchScale(*holder, {0.1f, 0.1f, 0.1f}, HolderPunchSeconds, 10, 1).OnComplete([bumped] {
            if (Engine::Node* node = bumped.Get())
                Engine::Tween::Scale(*node, 1.0f, HolderRestoreSeconds);
        });
    }
    // The delay leaves the shrink time to be seen.
    Engine::Node::Destroy(self, DestroyDelaySeconds);
}

} // namespace Quillmere::Menu
