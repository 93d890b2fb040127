#include "engine/support/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

namespace Quillmere::Engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    for (auto& word : state)
        word = SplitMix(seed);
}

// xoshiro256**: fast, small, and good enough for gameplay and effects.
std::uint64_t Random::NextBits() {
    std::uint64_t result = Rotl(state[1] * 5, 7) * 9;
    std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

int Random::Int(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely whatever the span.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t bits = NextBits();
    while (bits >= limit)
        bits = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(bits % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly, as an inclusive range should.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Float(float min, float max) {
    // Rounding can carry min + (max - min) one step past max; the clamp keeps the promised range.
    return std::clamp(min + (max - min) * Value(), std::min(min, max), std::max(min, max));
}

Vec3 Random::InsideUnitSphere() {
    // A uniform direction and a radius weighted by volume; no rejection loop, so the cost is fixed.
    float z = Float(-1, 1);
    float phi = Float(0, 2 * std::numbers::pi_v<float>);
    float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    float radius = std::cbrt(Value());
    return Vec3{ring * std::cos(phi), ring * std::sin(phi), z} * radius;
}

Random& Random::Shared() {
    static Random shared(static_cast<std::uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return shared;
}

} // namespace Quillmere::Engine
