#pragma once
// Stands in for a particle system on an effect: Play() starts its burst clip (if the layout gave one) and
// counts the bursts, so that headless runs can see them.

#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Match {

class ParticleBurst : public Engine::Component {
public:
    static constexpr const char* PlayState = "Particles_Play";

    Engine::Animator* anim = nullptr;

    void Play();
    int PlayCount() const { return playCount; }

    void OnInstantiated(const Engine::CloneMap& map) override;

private:
    int playCount = 0;
};

} // namespace Quillmere::Match
