/*
 * Turns waypoints into a smooth curve that can be sampled by distance. Build filters the points
 * and fills the table of cumulative lengths; PointAt searches that table, while SplinePoint skips
 * it and divides the parameter evenly. Both end in SegmentPoint, which does the curve arithmetic.
 * The table and resolution belong together, so only Build changes them, and queries before it
 * return the zero vector.
 */
#include "engine/animation/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine {

void TweenPath::Reserve(int pointCount, int samplesPerSegment) {
    int count = std::max(pointCount, 1);
    int perSegment = std::clamp(samplesPerSegment, 1, 100);
    points.reserve(static_cast<size_t>(count));
    // One entry per sample plus the leading zero: 4 points at 10 samples need 31.
    lengths.reserve(static_cast<size_t>((count - 1) * perSegment + 1));
}

void TweenPath::Build(std::span<const Vec3> input, int samplesPerSegment) {
    resolution = std::clamp(samplesPerSegment, 1, 100);
    points.clear();
    for (const Vec3& point : input)
        if (points.empty() || (point - points.back()).Length() > 1e-6f)
            points.push_back(point);

    lengths.clear();
    // Present even for an empty path, so Length is then 0.
    lengths.push_back(0);
    int segments = static_cast<int>(points.size()) - 1;
    Vec3 previous = points.empty() ? Vec3{} : points.front();
    for (int segment = 0; segment < segments; ++segment) {
        // Starts at 1 because step 0 is the previous segment's last sample. The straight distances
        // between samples stand in for the curve's length.
        for (int step = 1; step <= resolution; ++step) {
            Vec3 point = SegmentPoint(segment, static_cast<float>(step) / static_cast<float>(resolution));
            lengths.push_back(lengths.back() + (point - previous).Length());
            previous = point;
        }
    }
}

// Needs segment between 0 and the point count minus 2. The result is p1 at t = 0 and p2 at t = 1,
// so neighbouring segments meet.
Vec3 TweenPath::SegmentPoint(int segment, float t) const {
    int last = static_cast<int>(points.size()) - 1;
    const Vec3& p1 = points[static_cast<size_t>(segment)];
    const Vec3& p2 = points[static_cast<size_t>(segment + 1)];
    // The ends get mirrored neighbours, so the curve leaves the first point and reaches the last one
    // heading along the first and last legs.
    Vec3 p0 = segment > 0 ? points[static_cast<size_t>(segment - 1)] : p1 * 2 - p2;
    Vec3 p3 = segment + 2 <= last ? points[static_cast<size_t>(segment + 2)] : p2 * 2 - p1;
    float t2 = t * t;
    float t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

Vec3 TweenPath::SplinePoint(float t) const {
    if (points.empty())
        return {};
    int segments = static_cast<int>(points.size()) - 1;
    if (segments == 0)
        return points.front();
    float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    // At t = 1 the product equals the segment count; the limit selects the last segment with a
    // local t of 1.
    int segment = std::min(static_cast<int>(scaled), segments - 1);
    return SegmentPoint(segment, scaled - static_cast<float>(segment));
}

Vec3 TweenPath::PointAt(float fraction) const {
    if (points.empty())
        return {};
    if (points.size() == 1 || Length() <= 0)
        return points.front();
    // Written as a negation so that NaN also gives the first point.
    if (!(fraction > 0))
        return points.front();
    if (fraction >= 1)
        return points.back();

    float distance = fraction * Length();
    auto above = std::upper_bound(lengths.begin(), lengths.end(), distance);
    auto sample = static_cast<int>(above - lengths.begin()) - 1; // lengths[sample] <= distance
    float span = lengths[static_cast<size_t>(sample) + 1] - lengths[static_cast<size_t>(sample)];
    float within = span > 0 ? (distance - lengths[static_cast<size_t>(sample)]) / span : 0;
    // With resolution 10, sample 23 and within 0.5 give segment 2 and t = 0.35.
    int segment = sample / resolution;
    float t = (static_cast<float>(sample % resolution) + within) / static_cast<float>(resolution);
    return SegmentPoint(segment, t);
}

} // namespace Quillmere::Engine
