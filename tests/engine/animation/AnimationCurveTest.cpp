/*
 * Checks curves made of keys with a time, a value and an incoming and outgoing tangent. Evaluation
 * finds the segment around a time and blends between its two keys, holding the end values outside.
 * The tests cover the ready-made shapes, the upkeep of the key list and the tangents chosen when
 * none are given.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillmere::Engine {
namespace {

TEST(AnimationCurve, PassesThroughKeysAndHoldsOutside) {
    AnimationCurve curve{{0, 0, 0, 0}, {0.5f, 1.4f, 0, 0}, {1, 1, 0, 0}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.4f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(-2), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(3), 1);
    // NaN compares false with any time, so it needs an answer of its own; on this curve it reads
    // 0.
    EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
    // Flat tangents: the segment is a smoothstep between its keys.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.7f);
}

TEST(AnimationCurve, ShapesBetweenKeys) {
    struct Case {
        const char* name;
        AnimationCurve curve;
        float time;
        float expected;
    };
    // The linear case climbs 8 in 4 s, so one second after the start it reads 2 + 2 = 4. The
    // smoothstep at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. An infinite outgoing tangent
    // marks a step, which keeps the value 1 until the next key.
    const Case cases[] = {
        {"linear midpoint", AnimationCurve::Linear(0, 2, 4, 10), 1, 4},
        {"linear near end", AnimationCurve::Linear(0, 0, 1, 1), 0.9f, 0.9f},
        {"ease in-out is a smoothstep", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant", AnimationCurve::Constant(0, 1, 0.3f), 0.6f, 0.3f},
        {"step holds the earlier key",
         AnimationCurve{{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}, 0.99f, 1},
        {"single key everywhere", AnimationCurve{{2, 7, 0, 0}}, 0, 7},
        {"empty curve reads zero", AnimationCurve{}, 0.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5) << c.name;
}

TEST(AnimationCurve, KeysStaySortedAndReplaceAtSameTime) {
    AnimationCurve curve;
    curve.AddKey({1, 10, 0, 0});
    curve.AddKey({0, 0, 0, 0});
    curve.AddKey({0.5f, 3, 0, 0});
    curve.AddKey({0.5f, 5, 0, 0});
    // Four additions leave three keys, since the second one at 0.5 replaces the first.
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve.Keys()[0].Time, 0);
    EXPECT_FLOAT_EQ(curve.Keys()[1].Value, 5);
    EXPECT_FLOAT_EQ(curve.EndTime(), 1);
    curve.RemoveKey(1);
    EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-5); // smoothstep 0..10
}

TEST(AnimationCurve, AutomaticTangentsFollowNeighbours) {
    AnimationCurve curve;
    curve.AddKey(0, 0);
    curve.AddKey(1, 1);
    curve.AddKey(2, 2);
    // The middle key takes the slope of the line through its neighbours, so the curve stays straight near it.
    EXPECT_FLOAT_EQ(curve.Keys()[1].InTangent, 1);
    // The neighbours are (0, 0) and (2, 2), which gives a slope of 2 / 2 = 1 on both sides of the
    // middle key.
    EXPECT_FLOAT_EQ(curve.Keys()[1].OutTangent, 1);
    // The first key has no neighbour before it and starts flat.
    EXPECT_FLOAT_EQ(curve.Keys()[0].OutTangent, 0);
    EXPECT_NEAR(curve.Evaluate(1.05f), 1.05f, 0.01f);
}

} // namespace
} // namespace Quillmere::Engine
