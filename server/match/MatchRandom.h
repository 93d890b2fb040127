#pragma once
// The match's own random numbers: xoshiro256** seeded through splitmix64, identical on every platform and
// standard library, so that a seed replays a whole match.

#include <cstdint>

namespace Quillmere::Server {

class MatchRandom {
public:
    explicit MatchRandom(std::uint64_t seed);

    std::uint64_t Next();
    // Uniform in min..max, both included; min when max < min.
    std::int32_t Between(std::int32_t min, std::int32_t max);
    // Uniform in [min, max).
    double Uniform(double min, double max);

private:
    std::uint64_t state[4];
};

} // namespace Quillmere::Server
