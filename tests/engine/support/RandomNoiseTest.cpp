/*
 * Checks the random generator and the gradient noise by drawing many samples and testing bounds,
 * coverage and averages. The generator tests use fixed seeds, so a run that passes keeps passing
 * until the algorithm changes. Noise takes no seed: the same point must give the same value each
 * time.
 */
#include "engine/support/PerlinNoise.h"
#include "engine/support/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace Quillmere::Engine {
namespace {

TEST(Random, ASeedReplaysTheSameSequence) {
    // The third seed differs by just 1, so that even neighbouring seeds must give different
    // sequences.
    Random a(1234), b(1234), c(1235);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 32; ++i) {
        fromA.push_back(a.Int(0, 1000));
        fromB.push_back(b.Int(0, 1000));
        fromC.push_back(c.Int(0, 1000));
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    a.Seed(1234);
    EXPECT_EQ(a.Int(0, 1000), fromA[0]);

    // The static functions share one generator, which InitState restarts; it is separate from the
    // objects above.
    Random::InitState(99);
    float first = Random::Range(0.2f, 0.4f);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0.2f, 0.4f), first);
}

TEST(Random, RangesKeepToTheirBounds) {
    Random random(7);
    struct Case {
        int min, max;
    };
    // The upper bound is exclusive, so {10, 11} can only give 10. The pair INT_MIN, INT_MAX has a
    // span that does not fit in an int.
    for (Case c : {Case{0, 2}, Case{-5, 5}, Case{10, 11}, Case{INT_MIN, INT_MAX}, Case{0, 24}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.Int(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        long long span = static_cast<long long>(c.max) - c.min;
        // With 24 values and 2000 draws, the chance of missing a given one is (23/24)^2000,
        // practically zero.
        if (span <= 24) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value of a small range turns up";
        }
    }
    EXPECT_EQ(random.Int(3, 3), 3);
    // An empty or reversed range gives the lower argument back.
    EXPECT_EQ(random.Int(5, 2), 5);

    for (int i = 0; i < 2000; ++i) {
        float up = random.Float(0.5f, 0.8f);
        ASSERT_GE(up, 0.5f);
        ASSERT_LE(up, 0.8f);
        float down = random.Float(-0.2f, -0.4f); // either order
        ASSERT_LE(down, -0.2f);
        ASSERT_GE(down, -0.4f);
        float unit = random.Value();
        // Unlike the int ranges, the float ones may reach their upper bound.
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
}

TEST(Random, PointsFillTheUnitSphereEvenly) {
    Random random(42);
    const int count = 20000;
    int inner = 0;
    Vec3 sum{};
    for (int i = 0; i < count; ++i) {
        Vec3 p = random.InsideUnitSphere();
        float length = p.Length();
        ASSERT_LE(length, 1.0f + 1e-6f);
        if (length < 0.5f)
            ++inner;
        sum = sum + p;
    }
    // The inner half-radius ball holds 1/8 of the volume; the centre of mass is the centre.
    EXPECT_NEAR(static_cast<double>(inner) / count, 0.125, 0.015);
    EXPECT_NEAR(sum.x / count, 0, 0.02);
    EXPECT_NEAR(sum.y / count, 0, 0.02);
    EXPECT_NEAR(sum.z / count, 0, 0.02);
}

TEST(PerlinNoise, SmoothRepeatableAndWithinZeroToOne) {
    // Each starts at the opposite end, so the first sample replaces both.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 50; ++j) {
            // The steps are not whole numbers, so samples fall all over the cells; x runs from -10
            // to about 24 and so covers negative coordinates.
            float x = static_cast<float>(i) * 0.173f - 10;
            float y = static_cast<float>(j) * 0.291f + 3;
            float v = PerlinNoise::Sample(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            EXPECT_EQ(v, PerlinNoise::Sample(x, y));
            // A small step moves the value a little.
            EXPECT_LT(std::abs(PerlinNoise::Sample(x + 0.001f, y) - v), 0.01f);
        }
    }
    EXPECT_LT(lowest, 0.3f); // it does vary
    EXPECT_GT(highest, 0.7f);
    // Lattice points sit at the middle, and odd inputs do not break it.
    EXPECT_FLOAT_EQ(PerlinNoise::Sample(3, 25), 0.5f);
    EXPECT_FLOAT_EQ(PerlinNoise::Sample(-7, 0), 0.5f);
    EXPECT_FLOAT_EQ(PerlinNoise::Sample(std::nanf(""), 1), 0.5f);
    // Floats this large have no fractional part left, so only the range is checked.
    float far = PerlinNoise::Sample(1.0e9f, -3.3e8f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
}

} // namespace
} // namespace Quillmere::Engine
