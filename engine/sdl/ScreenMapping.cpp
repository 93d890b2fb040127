/*
 * Fixes one scale and offset at construction; ToOutput applies them with y flipped, ToScreen
 * undoes that, and OnScreen tests ToScreen's result, edges included.
 */
#include "engine/sdl/ScreenMapping.h"

#include <algorithm>

namespace Quillmere::Engine::Sdl {

ScreenMapping::ScreenMapping(Vec2 screenSize, Vec2 outputSize) {
    // A degenerate size (a minimised window, an unset screen) keeps the mapping finite.
    screen = {std::max(screenSize.x, 1.0f), std::max(screenSize.y, 1.0f)};
    const Vec2 output{std::max(outputSize.x, 1.0f), std::max(outputSize.y, 1.0f)};
    // The smaller ratio makes both sides fit: a 1000x500 screen in a 2000x2000 output gets scale 2
    // and offset (0, 500).
    scale = std::min(output.x / screen.x, output.y / screen.y);
    offset = {(output.x - screen.x * scale) * 0.5f, (output.y - screen.y * scale) * 0.5f};
}

Vec2 ScreenMapping::ToOutput(Vec2 p) const { return {offset.x + p.x * scale, offset.y + (screen.y - p.y) * scale}; }

Vec2 ScreenMapping::ToScreen(Vec2 q) const {
    return {(q.x - offset.x) / scale, screen.y - (q.y - offset.y) / scale};
}

bool ScreenMapping::OnScreen(Vec2 q) const {
    const Vec2 p = ToScreen(q);
    return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
}

} // namespace Quillmere::Engine::Sdl
