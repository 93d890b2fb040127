#pragma once
// Maps the world's screen (pixels, origin bottom-left, y up) into the window's drawable area (pixels,
// origin top-left, y down), scaled uniformly to fit and centred, with bars on the spare sides.

#include "engine/support/Math.h"
#include "engine/support/Affine.h"

namespace Quillmere::Engine::Sdl {

class ScreenMapping {
public:
    ScreenMapping() = default;
    ScreenMapping(Vec2 screenSize, Vec2 outputSize);

    Vec2 ToOutput(Vec2 screenPoint) const;
    Vec2 ToScreen(Vec2 outputPoint) const;
    // Whether an output point lies on the screen rather than on a bar.
    bool OnScreen(Vec2 outputPoint) const;
    // Output pixels per screen pixel.
    float Scale() const { return scale; }
    Vec2 Offset() const { return offset; }
    Vec2 ScreenSize() const { return screen; }
    // The same map as ToOutput, to compose with an element's frame.
    Affine ScreenToOutput() const { return Affine::Of({offset.x, offset.y + screen.y * scale, 0}, {}, {scale, -scale, 1}); }

private:
    Vec2 screen{1, 1};
    float scale = 1;
    Vec2 offset{};
};

} // namespace Quillmere::Engine::Sdl
