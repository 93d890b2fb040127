/*
 * Samples a TweenPath built from a list of points and checks its shape, its ends and the evenness
 * of its speed. Build must come before PointAt, which takes a fraction of the path; building again
 * on the same object replaces the earlier path.
 */
#include "engine/animation/TweenPath.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quillmere::Engine {
namespace {

TEST(TweenPath, CurvePassesThroughEveryPointAtEvenSpeed) {
    const std::vector<Vec3> points{{0, 0, 0}, {3, 4, 1}, {-2, 5, -3}, {4, -1, 2}, {5, 0.7f, 0}};
    TweenPath path;
    path.Build(points, 100);

    float polyline = 0;
    for (size_t i = 1; i < points.size(); ++i)
        polyline += (points[i] - points[i - 1]).Length();
    // The 0.1% slack leaves room for error in the measured length.
    EXPECT_GE(path.Length(), polyline * 0.999f); // a curve through the points is at least as long

    EXPECT_EQ(path.PointAt(0), points.front());
    EXPECT_EQ(path.PointAt(1), points.back());
    // Fractions outside 0 to 1 are held at the nearest end.
    EXPECT_EQ(path.PointAt(-1), points.front());
    EXPECT_EQ(path.PointAt(2), points.back());

    // The straight legs add up to about 24.2, so 2000 even steps are about 0.012 each, or somewhat
    // more on the longer curve. That is fine enough to land within 0.02 of each point.
    const int samples = 2000;
    std::vector<float> nearest(points.size(), 1e9f);
    float shortestStep = 1e9f, longestStep = 0;
    Vec3 previous = path.PointAt(0);
    for (int i = 1; i <= samples; ++i) {
        Vec3 p = path.PointAt(static_cast<float>(i) / samples);
        for (size_t k = 0; k < points.size(); ++k)
            nearest[k] = std::min(nearest[k], (p - points[k]).Length());
        float step = (p - previous).Length();
        shortestStep = std::min(shortestStep, step);
        longestStep = std::max(longestStep, step);
        previous = p;
    }
    for (size_t k = 0; k < points.size(); ++k)
        EXPECT_LT(nearest[k], 0.02f) << "point " << k;
    // With a fine length table, equal fractions cover nearly equal distances.
    EXPECT_LT(longestStep / shortestStep, 1.25f);
}

TEST(TweenPath, DegeneratePathsStayPut) {
    TweenPath path;
    path.Build(std::vector<Vec3>{}, 10);
    EXPECT_EQ(path.PointAt(0.5f), (Vec3{}));
    // Both points coincide, so the length is zero and a fraction of it must still give the point
    // itself.
    path.Build(std::vector<Vec3>{{1, 2, 3}, {1, 2, 3}}, 10);
    EXPECT_EQ(path.PointAt(0.5f), (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(path.Length(), 0);
    path.Build(std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}}, 0); // resolution below 1 acts as 1
    EXPECT_NEAR(path.PointAt(0.25f).x, 0.5f, 1e-5f);
}

} // namespace
} // namespace Quillmere::Engine
