#pragma once
// Nine-patch drawing of a stretched sprite: the sprite's outer border keeps its size and only the middle
// stretches, so rounded corners stay round in a window of any shape. Triangles in rectangle fractions
// (0,0 lower-left), each point with its place in the texture in the same fractions.

#include "engine/support/Math.h"

#include <vector>

namespace Quillmere::Engine::Sdl {

struct SliceVertex {
    Vec2 Fraction; // in the element's rectangle
    Vec2 Uv;       // in the texture, y up like Fraction
};

class SliceGeometry {
public:
    // `rectBorder`: the border's share of the rectangle's width and height; `uvBorder`: its share of the
    // texture's. Only the part of the rectangle between `min` and `max` is covered (a horizontal or vertical
    // fill). A border above one half is narrowed to a half on both sides, keeping the patch's proportions.
    static std::vector<SliceVertex> Triangles(Vec2 rectBorder, Vec2 uvBorder, Vec2 min = {0, 0}, Vec2 max = {1, 1});
};

} // namespace Quillmere::Engine::Sdl
