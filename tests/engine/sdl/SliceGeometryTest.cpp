#include "engine/sdl/SliceGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace Quillmere::Engine::Sdl {
namespace {

float Area(const std::vector<SliceVertex>& t) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec2 a = t[i].Fraction, b = t[i + 1].Fraction, c = t[i + 2].Fraction;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// The texture place drawn at a rectangle point, read back from the triangle that holds it.
std::optional<Vec2> UvAt(const std::vector<SliceVertex>& t, Vec2 p) {
    for (std::size_t i = 0; i + 5 < t.size(); i += 6) {
        // Each patch is two triangles of one axis-aligned quad: a, b, c and a, c, d.
        const SliceVertex& a = t[i];
        const SliceVertex& c = t[i + 2];
        if (p.x < a.Fraction.x - 1e-6f || p.x > c.Fraction.x + 1e-6f || p.y < a.Fraction.y - 1e-6f ||
            p.y > c.Fraction.y + 1e-6f)
            continue;
        const float fx = (p.x - a.Fraction.x) / (c.Fraction.x - a.Fraction.x);
        const float fy = (p.y - a.Fraction.y) / (c.Fraction.y - a.Fraction.y);
        return Vec2{a.Uv.x + (c.Uv.x - a.Uv.x) * fx, a.Uv.y + (c.Uv.y - a.Uv.y) * fy};
    }
    return std::nullopt;
}

TEST(SliceGeometry, CornersKeepTheirTexturePartAndTheMiddleStretches) {
    // A wide rectangle: the border takes 10 % of its width and 40 % of its height, a quarter of the texture.
    const auto t = SliceGeometry::Triangles({0.1f, 0.4f}, {0.25f, 0.25f});
    EXPECT_EQ(t.size(), 9u * 6u);
    EXPECT_NEAR(Area(t), 1.0f, 1e-5f);
    struct Case {
        Vec2 At, Uv;
    } cases[] = {
        {{0, 0}, {0, 0}},
        {{0.1f, 0.4f}, {0.25f, 0.25f}},   // the inner corner of the lower-left patch
        {{0.05f, 0.2f}, {0.125f, 0.125f}}, // inside a corner: unscaled
        {{0.5f, 0.5f}, {0.5f, 0.5f}},
        {{0.9f, 0.6f}, {0.75f, 0.75f}},
        {{1, 1}, {1, 1}},
    };
    for (const Case& c : cases) {
        const auto uv = UvAt(t, c.At);
        ASSERT_TRUE(uv) << c.At.x << "," << c.At.y;
        EXPECT_NEAR(uv->x, c.Uv.x, 1e-5f) << c.At.x << "," << c.At.y;
        EXPECT_NEAR(uv->y, c.Uv.y, 1e-5f) << c.At.x << "," << c.At.y;
    }
}

TEST(SliceGeometry, AFillCutsThePatchesWhereItEnds) {
    // A bar filled to 5 %: only half of the left border shows, with the matching half of the texture border.
    const auto t = SliceGeometry::Triangles({0.1f, 0.5f}, {0.2f, 0.5f}, {0, 0}, {0.05f, 1});
    EXPECT_NEAR(Area(t), 0.05f, 1e-5f);
    for (const SliceVertex& v : t) {
        EXPECT_LE(v.Fraction.x, 0.05f + 1e-6f);
        EXPECT_LE(v.Uv.x, 0.1f + 1e-6f);
    }
    EXPECT_TRUE(SliceGeometry::Triangles({0.1f, 0.1f}, {0.2f, 0.2f}, {0, 0}, {0, 1}).empty());
}

TEST(SliceGeometry, ABorderWiderThanHalfTheRectangleIsNarrowedToHalf) {
    const auto t = SliceGeometry::Triangles({0.8f, 0.2f}, {0.4f, 0.2f});
    EXPECT_NEAR(Area(t), 1.0f, 1e-5f);
    const auto middle = UvAt(t, {0.5f, 0.5f});
    ASSERT_TRUE(middle);
    // The two borders meet in the middle, each holding a proportionally narrowed share of the texture.
    EXPECT_NEAR(middle->x, 0.25f, 1e-5f);
    const auto quarter = UvAt(t, {0.25f, 0.5f});
    ASSERT_TRUE(quarter);
    EXPECT_NEAR(quarter->x, 0.125f, 1e-5f);
}

} // namespace
} // namespace Quillmere::Engine::Sdl
