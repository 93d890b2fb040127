#pragma once
// Seedable pseudo-random numbers: uniform integers and floats and points inside the unit sphere. The
// sequence for a seed is the same on every platform, so tests can seed the shared generator and replay.

#include "engine/support/Math.h"

#include <cstdint>

namespace Quillmere::Engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed);

    void Seed(std::uint64_t seed);

    // min <= value < max; a range with max <= min yields min.
    int Int(int min, int maxExclusive);
    // min <= value <= max (either order).
    float Float(float min, float max);
    // 0 <= value <= 1.
    float Value();
    // Uniformly distributed over the volume of the sphere of radius 1.
    Vec3 InsideUnitSphere();
    std::uint64_t NextBits();

    // The process-wide generator behind the static helpers; seeded from the clock at start-up.
    static Random& Shared();
    static void InitState(std::uint64_t seed) { Shared().Seed(seed); }
    static int Range(int min, int maxExclusive) { return Shared().Int(min, maxExclusive); }
    static float Range(float min, float max) { return Shared().Float(min, max); }

private:
    std::uint64_t state[4] = {};
};

} // namespace Quillmere::Engine
