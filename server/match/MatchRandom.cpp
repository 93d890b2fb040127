/*
 * Turns one seed into a repeatable stream of 64-bit values and maps it to integer and real ranges.
 * Between and Uniform both draw from Next, so a replay must make the same calls in the same order.
 */
#include "server/match/MatchRandom.h"

namespace Quillmere::Server {

namespace {

std::uint64_t SplitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

MatchRandom::MatchRandom(std::uint64_t seed)
{
    for (auto& word : state)
        word = SplitMix(seed);
}

std::uint64_t MatchRandom::Next()
{
    // Computed from the state before it is advanced; the order of the updates below is part of the
    // algorithm.
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

std::int32_t MatchRandom::Between(std::int32_t min, std::int32_t max)
{
    // An empty or single-value range consumes no draw.
    if (max <= min)
        return min;
    // Widened to 64 bits first, because max - min can overflow 32.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
    // Rejection keeps every value equally likely however the span divides 2^64.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t value = Next();
    while (value >= limit)
        value = Next();
    return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(value % span));
}

double MatchRandom::Uniform(double min, double max)
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so unit stays
    // below 1.
    const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return min + (max - min) * unit;
}

} // namespace Quillmere::Server
