/*
 * Checks the triangles that cover the visible part of a partly filled image, given in unit
 * coordinates with y upwards. Two helpers measure the result independently of how it is cut up:
 * one sums the area, the other asks whether a point is covered. Tables then test the amount, the
 * starting side and the direction for each fill method, and a final sweep keeps every point within
 * the unit square.
 */
#include "engine/sdl/FillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quillmere::Engine::Sdl {
namespace {

using Type = Image::ImageType;
using Method = Image::FillMethod;

// Takes the points three at a time and adds half the cross product of two sides: {0, 0}, {1, 0},
// {1, 1} gives 0.5. The absolute value makes the winding irrelevant, but triangles that overlap
// would be counted twice. An empty list gives 0.
float Area(const std::vector<Vec2>& t) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3)
        area += std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) / 2;
    return area;
}

// A point is covered when it lies on the same side of all three edges of some triangle, whichever
// way that triangle winds. A distance of zero has no sign, so points on an edge count as covered.
bool Inside(const std::vector<Vec2>& t, Vec2 p) {
    auto side = [](Vec2 a, Vec2 b, Vec2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const float d1 = side(t[i], t[i + 1], p), d2 = side(t[i + 1], t[i + 2], p), d3 = side(t[i + 2], t[i], p);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(negative && positive))
            return true;
    }
    return false;
}

TEST(FillGeometry, ImagesThatAreNotFilledCoverTheirRectangle) {
    for (Type type : {Type::Simple, Type::Sliced, Type::Tiled}) {
        // The amount of 0.1 must be ignored here: these types show the whole square.
        const auto triangles = FillGeometry::Triangles(type, Method::Horizontal, 0, true, 0.1f);
        EXPECT_FLOAT_EQ(Area(triangles), 1.0f);
    }
}

TEST(FillGeometry, ShownAreaFollowsTheAmount) {
    struct Case {
        Method FillMethod;
        int Origin;
        float Amount;
        float Area;
    };
    // Radial fills sweep angles, so their areas match the amount where the sweep ends on a diagonal or an axis.
    const Case cases[] = {
        {Method::Horizontal, 0, 0.3f, 0.3f},
        {Method::Horizontal, 1, 0.3f, 0.3f},
        {Method::Vertical, 0, 0.6f, 0.6f},
        {Method::Vertical, 1, 1.0f, 1.0f},
        {Method::Radial360, 0, 0.125f, 0.125f},
        {Method::Radial360, 1, 0.25f, 0.25f},
        {Method::Radial360, 2, 0.625f, 0.625f},
        {Method::Radial360, 3, 0.875f, 0.875f},
        {Method::Radial360, 0, 1.0f, 1.0f},
        {Method::Radial180, 0, 0.5f, 0.5f},
        {Method::Radial180, 3, 0.5f, 0.5f},
        {Method::Radial180, 1, 1.0f, 1.0f},
        {Method::Radial90, 0, 0.5f, 0.5f},
        {Method::Radial90, 2, 0.5f, 0.5f},
        {Method::Radial90, 3, 1.0f, 1.0f},
        {Method::Horizontal, 0, 0.0f, 0.0f},
        {Method::Radial360, 0, 0.0f, 0.0f},
        {Method::Horizontal, 0, NAN, 0.0f},
        {Method::Horizontal, 0, 7.0f, 1.0f},
    };
    // For example, 0.125 of a full turn is 45 degrees from the middle of the bottom edge to a
    // corner. That triangle has two sides of 0.5, so its area is 0.125. An amount that is not a
    // number shows nothing, and 7 is cut down to 1.
    for (const Case& c : cases) {
        // The square is symmetric about each starting line, so turning the other way must show the
        // same area.
        for (bool clockwise : {true, false}) {
            const auto triangles = FillGeometry::Triangles(Type::Filled, c.FillMethod, c.Origin, clockwise, c.Amount);
            EXPECT_NEAR(Area(triangles), c.Area, 1e-4f)
                << "method " << static_cast<int>(c.FillMethod) << " origin " << c.Origin << " amount " << c.Amount
                << (clockwise ? " clockwise" : " counter-clockwise");
        }
    }
}

TEST(FillGeometry, FillStartsAtItsOriginAndTurnsItsWay) {
    struct Case {
        const char* Name;
        Method FillMethod;
        int Origin;
        bool Clockwise;
        float Amount;
        Vec2 Shown, Hidden;
    };
    // Hidden mirrors Shown across the square, so a swapped side or direction fails both checks,
    // which the area alone would not notice.
    const Case cases[] = {
        {"left to right", Method::Horizontal, 0, true, 0.25f, {0.1f, 0.5f}, {0.9f, 0.5f}},
        {"right to left", Method::Horizontal, 1, true, 0.25f, {0.9f, 0.5f}, {0.1f, 0.5f}},
        {"bottom up", Method::Vertical, 0, true, 0.25f, {0.5f, 0.1f}, {0.5f, 0.9f}},
        {"top down", Method::Vertical, 1, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.1f}},
        // From the bottom, clockwise on screen passes the left side first.
        {"360 bottom clockwise", Method::Radial360, 0, true, 0.25f, {0.2f, 0.3f}, {0.8f, 0.3f}},
        {"360 bottom counter", Method::Radial360, 0, false, 0.25f, {0.8f, 0.3f}, {0.2f, 0.3f}},
        {"360 top clockwise", Method::Radial360, 2, true, 0.25f, {0.8f, 0.7f}, {0.2f, 0.7f}},
        {"180 bottom clockwise", Method::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"90 bottom-left clockwise", Method::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {"90 bottom-left counter", Method::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
    };
    // Traced for "360 bottom clockwise": a quarter turn from the bottom towards the left covers
    // the lower-left quarter, which holds {0.2, 0.3} but not {0.8, 0.3}.
    for (const Case& c : cases) {
        const auto triangles = FillGeometry::Triangles(Type::Filled, c.FillMethod, c.Origin, c.Clockwise, c.Amount);
        EXPECT_TRUE(Inside(triangles, c.Shown)) << c.Name;
        EXPECT_FALSE(Inside(triangles, c.Hidden)) << c.Name;
    }
}

TEST(FillGeometry, PointsStayInsideTheRectangle) {
    // Amounts such as 0.37 and 0.83 end the sweep between corners and axes, where the last point
    // has to be computed on an edge.
    for (int origin = 0; origin < 4; ++origin)
        for (Method method : {Method::Radial90, Method::Radial180, Method::Radial360})
            for (float amount : {0.1f, 0.37f, 0.5f, 0.83f, 0.99f})
                for (Vec2 p : FillGeometry::Triangles(Type::Filled, method, origin, true, amount)) {
                    // The bounds have no tolerance, so even a rounding error that carries a point
                    // past the edge fails.
                    EXPECT_GE(p.x, 0.0f);
                    EXPECT_LE(p.x, 1.0f);
                    EXPECT_GE(p.y, 0.0f);
                    EXPECT_LE(p.y, 1.0f);
                }
}

} // namespace
} // namespace Quillmere::Engine::Sdl
