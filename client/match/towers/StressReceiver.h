#pragma once
// Shakes its node (the match camera) by Perlin noise while it holds trauma; trauma decays by one per second
// and the shake leaves the node exactly where it was.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

namespace Quillmere::Match {

class StressReceiver : public Engine::Component {
public:
    // How fast the noise moves along its second axis, per second of game time.
    static constexpr float NoiseFrequency = 25;

    float TraumaExponent = 1;
    Engine::Vec3 MaximumAngularShake{5, 5, 5};
    Engine::Vec3 MaximumTranslationShake{0.75f, 0.75f, 0.75f};

    void InduceStress(float stress);
    float Trauma() const { return _trauma; }
    Engine::Vec3 LastPosition() const { return _lastPosition; }
    Engine::Vec3 LastRotation() const { return _lastRotation; }

    void Update(float dt) override;

private:
    // Noise in -1..1 on row `seed` at game time `t`.
    static float Noise(float seed, float t);

    float _trauma = 0;
    Engine::Vec3 _lastPosition{};
    Engine::Vec3 _lastRotation{};
    // Where the node rests without the shake. Adding and taking away the offsets frame by frame in floats
    // drifts by a few units in the last place, so the node is written as rest + offset instead and put back
    // on the rest exactly; a move made by someone else during the shake shifts the rest with it.
    Engine::Vec3 restPosition{};
    Engine::Vec3 restRotation{};
};

} // namespace Quillmere::Match
