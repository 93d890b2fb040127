#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left, y up). An empty one contains no point.

#include "engine/support/Math.h"

#include <algorithm>

namespace Quillmere::Engine {

struct ScreenRect {
    Vec2 Min, Max;

    bool Contains(Vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
    Vec2 Center() const { return {(Min.x + Max.x) * 0.5f, (Min.y + Max.y) * 0.5f}; }
    Vec2 Size() const { return {Max.x - Min.x, Max.y - Min.y}; }
    bool Empty() const { return Max.x < Min.x || Max.y < Min.y; }
    // What both rectangles cover; empty when they do not overlap.
    ScreenRect Intersect(const ScreenRect& other) const {
        return {{std::max(Min.x, other.Min.x), std::max(Min.y, other.Min.y)},
            {std::min(Max.x, other.Max.x), std::min(Max.y, other.Max.y)}};
    }
};

} // namespace Quillmere::Engine
