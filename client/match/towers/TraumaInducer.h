#pragma once
// On an effect: when shown, waits, plays its particles and gives every stress receiver in range trauma that
// falls off with the square of the distance.

#include "engine/scene/Component.h"

namespace Quillmere::Match {

class TraumaInducer : public Engine::Component {
public:
    float Delay = 1;
    float MaximumStress = 0.6f;
    float Range = 45;

    void PlayParticles();
    // The stress a receiver at `distance` gets; 0 beyond Range.
    float StressAt(float distance) const;

    void OnEnable() override;

private:
    Engine::Routine Induce();
};

} // namespace Quillmere::Match
