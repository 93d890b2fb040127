#include "client/match/towers/ParticleBurst.h"

#include "engine/animation/Animator.h"

namespace Quillmere::Match {

void ParticleBurst::OnInstantiated(const Engine::CloneMap& map) { anim = map.Map(anim); }

void ParticleBurst::Play() {
    ++playCount;
    if (anim && anim->HasState(PlayState))
        anim->Play(PlayState);
}

} // namespace Quillmere::Match
