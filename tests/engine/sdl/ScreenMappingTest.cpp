/*
 * Checks how a screen of fixed size is scaled and centred in a window, and how points convert
 * between the two. The first test covers scale and offset; the second covers the point
 * conversions, the affine form of the same mapping and the check for points on the bars.
 */
#include "engine/sdl/ScreenMapping.h"

#include <gtest/gtest.h>

namespace Quillmere::Engine::Sdl {
namespace {

TEST(ScreenMapping, ScreenFitsTheWindowCentredWithBars) {
    struct Case {
        Vec2 Screen, Output;
        float Scale;
        Vec2 Offset;
    };
    // The scale is the smaller side ratio and the offset half of what is left over: 1080 x 1920 in
    // 1080 x 960 gives min(1, 0.5) = 0.5, so 540 columns are used and (1080 - 540) / 2 = 270
    // remain on either side.
    const Case cases[] = {
        {{1080, 1920}, {540, 960}, 0.5f, {0, 0}},
        {{1080, 1920}, {1080, 960}, 0.5f, {270, 0}},  // bars left and right
        {{1080, 1920}, {540, 1200}, 0.5f, {0, 120}},  // bars above and below
        {{320, 240}, {320, 240}, 1.0f, {0, 0}},
        {{320, 240}, {0, 0}, 1.0f / 320, {0, 0.5f - 240.0f / 320 / 2}},  // a minimised window stays finite
    };
    for (const Case& c : cases) {
        const ScreenMapping mapping(c.Screen, c.Output);
        EXPECT_FLOAT_EQ(mapping.Scale(), c.Scale);
        EXPECT_NEAR(mapping.Offset().x, c.Offset.x, 1e-4f);
        EXPECT_NEAR(mapping.Offset().y, c.Offset.y, 1e-4f);
    }
}

TEST(ScreenMapping, ScreenOriginIsBottomLeftAndOutputOriginTopLeft) {
    const ScreenMapping mapping({1080, 1920}, {1080, 960});
    EXPECT_EQ(mapping.ToOutput({0, 0}), (Vec2{270, 960}));
    EXPECT_EQ(mapping.ToOutput({1080, 1920}), (Vec2{810, 0}));
    EXPECT_EQ(mapping.ToScreen({270, 960}), (Vec2{0, 0}));
    EXPECT_EQ(mapping.ToScreen({540, 480}), (Vec2{540, 960}));
    const Affine affine = mapping.ScreenToOutput();
    for (Vec2 p : {Vec2{0, 0}, Vec2{100, 1500}, Vec2{1080, 1920}}) {
        const Vec3 q = affine.Apply({p.x, p.y, 0});
        EXPECT_EQ((Vec2{q.x, q.y}), mapping.ToOutput(p));
    }
    EXPECT_TRUE(mapping.OnScreen({540, 480}));
    EXPECT_FALSE(mapping.OnScreen({100, 480}));  // on the left bar
}

} // namespace
} // namespace Quillmere::Engine::Sdl
