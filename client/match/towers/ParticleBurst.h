#pragma once
// A small particle system for an effect: a pool of particle pictures (built by the layout as hidden children)
// that Play() throws out from the centre all at once. Each particle flies out along its own direction,
// slowing down, spinning, growing and then shrinking and fading, and is hidden again when its life is over;
// the next Play() reuses the same pictures. Play() also starts the burst clip (if the layout gave one) and
// counts the bursts, so that headless runs can see them.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"
#include "engine/support/Random.h"

#include <vector>

namespace Quillmere::Engine {
class Animator;
class Image;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class ParticleBurst : public Engine::Component {
public:
    static constexpr const char* PlayState = "Particles_Play";

    // How the particles of this burst move; the layout sets them per effect.
    struct Settings {
        float MinSpeed = 2, MaxSpeed = 4;       // world units per second at the start
        float MinLife = 0.35f, MaxLife = 0.6f;  // seconds
        float MinSize = 0.6f, MaxSize = 1.2f;   // scale of the particle picture at its largest
        float MaxSpin = 360;                    // degrees per second, either way
        float Rise = 0;                         // upward drift over a particle's life (smoke rises)
        Engine::Color Tint = Engine::Color::White();
    };

    Engine::Animator* anim = nullptr;
    // The pooled pictures, hidden while the burst rests.
    std::vector<Engine::Image*> particles;
    Settings settings;

    void Play();
    int PlayCount() const { return playCount; }
    // Some particle of the last burst is still alive.
    bool IsPlaying() const { return alive > 0; }

    void Update(float dt) override;
    static constexpr auto ReferenceFields() { return Engine::References<&ParticleBurst::anim, &ParticleBurst::particles>{}; }
    void OnInstantiated() override;

private:
    struct Particle {
        Engine::Vec3 direction;
        float speed = 0;
        float life = 0;
        float age = 0;
        float size = 1;
        float spin = 0;
    };

    void Place(std::size_t index);

    std::vector<Particle> state;
    int playCount = 0;
    int alive = 0;
    // Its own generator, seeded afresh for every burst, so that effects do not shift the numbers the game
    // draws from the shared one.
    Engine::Random random;
};

} // namespace Quillmere::Match
