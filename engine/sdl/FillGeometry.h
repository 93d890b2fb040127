#pragma once
// The part of an image's rectangle that its fill shows, as triangles in rectangle fractions
// (0,0 lower-left, 1,1 upper-right). A plain image is the whole rectangle.

#include "engine/ui/Image.h"
#include "engine/support/Math.h"

#include <vector>

namespace Quillmere::Engine::Sdl {

class FillGeometry {
public:
    // Three points per triangle; empty when nothing is shown.
    static std::vector<Vec2> Triangles(Image::ImageType type, Image::FillMethod method, int origin, bool clockwise,
        float amount);
    static std::vector<Vec2> Triangles(const Image& image);
    // The whole rectangle.
    static std::vector<Vec2> Quad(Vec2 min = {0, 0}, Vec2 max = {1, 1});
};

} // namespace Quillmere::Engine::Sdl
