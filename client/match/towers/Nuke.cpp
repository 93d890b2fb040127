#include "client/match/towers/Nuke.h"

#include "engine/animation/Animator.h"

namespace Quillmere::Match {

void Nuke::Shoot() { StartRoutine(ShootRoutine()); }

Engine::Routine Nuke::ShootRoutine() {
    isShooting = true;
    if (anim)
        anim->Play(MovementState);
    co_await Engine::WaitMilliseconds(LaunchMilliseconds);
    isShooting = false;
}

void Nuke::Ready() { StartRoutine(ReadyRoutine()); }

Engine::Routine Nuke::ReadyRoutine() {
    // A recharge during a launch must not cut the launch animation short.
    if (isShooting)
        co_await Engine::WaitMilliseconds(LaunchMilliseconds);
    if (anim)
        anim->Play(ActivatedState);
}

} // namespace Quillmere::Match
