#pragma once
// A Catmull-Rom spline through a list of points, walked at constant speed: the table of sampled lengths
// (`resolution` samples per segment) turns a fraction of the whole length into a point on the curve.

#include "engine/support/Math.h"

#include <span>
#include <vector>

namespace Quillmere::Engine {

class TweenPath {
public:
    // Makes room for a path of this many points, so that Build allocates nothing.
    void Reserve(int pointCount, int resolution);
    // The spline passes through every point; consecutive duplicates are dropped. Resolution is clamped to 1..100.
    void Build(std::span<const Vec3> points, int resolution);

    // The point at this fraction (0..1) of the path's length.
    Vec3 PointAt(float fraction) const;
    // The point at parameter t (0..1) spread evenly over the segments, not over the length.
    Vec3 SplinePoint(float t) const;
    float Length() const { return lengths.empty() ? 0 : lengths.back(); }
    const std::vector<Vec3>& Points() const { return points; }

private:
    Vec3 SegmentPoint(int segment, float t) const;

    std::vector<Vec3> points;
    std::vector<float> lengths; // cumulative length at each sample, lengths[0] = 0
    int resolution = 10;
};

} // namespace Quillmere::Engine
