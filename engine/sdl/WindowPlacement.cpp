/*
 * Adjusts a remembered window placement to the displays connected now, and reads the current
 * placement from a live window. Both ask SDL, whose video subsystem has to be running.
 */
#include "engine/sdl/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>

namespace Quillmere::Engine::Sdl {

std::optional<WindowPlacement> FitToDisplays(const WindowPlacement& stored) {
    if (stored.Width <= 0 || stored.Height <= 0)
        return std::nullopt;
    WindowPlacement fitted = stored;
    int largestWidth = 0, largestHeight = 0;
    bool onDisplay = false;
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0)
            continue;
        largestWidth = std::max(largestWidth, bounds.w);
        largestHeight = std::max(largestHeight, bounds.h);
        // The top edge must be reachable with the pointer, or the player could never move the window back.
        const SDL_Rect grip{stored.X, stored.Y, std::min(stored.Width, VisibleGrip), VisibleGrip};
        SDL_Rect overlap{};
        // Half the grip in each direction is enough: an 800-wide window at X = -32 has a 64-pixel
        // grip, which overlaps a display starting at 0 by 32, and 32 * 2 >= 64 holds.
        if (SDL_IntersectRect(&grip, &bounds, &overlap) == SDL_TRUE && overlap.w * 2 >= grip.w &&
            overlap.h * 2 >= grip.h)
            onDisplay = true;
    }
    // When no display could be read both stay 0, and limiting to them would shrink the window to
    // nothing.
    if (largestWidth > 0 && largestHeight > 0) {
        fitted.Width = std::min(fitted.Width, largestWidth);
        fitted.Height = std::min(fitted.Height, largestHeight);
    }
    if (!onDisplay) {
        fitted.X = SDL_WINDOWPOS_CENTERED;
        fitted.Y = SDL_WINDOWPOS_CENTERED;
    }
    return fitted;
}

WindowPlacement WindowedPlacementOf(SDL_Window* window) {
    WindowPlacement placement;
    SDL_GetWindowPosition(window, &placement.X, &placement.Y);
    SDL_GetWindowSize(window, &placement.Width, &placement.Height);
    // The desktop flag contains the plain full-screen bit, so either mode counts.
    placement.Fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return placement;
}

} // namespace Quillmere::Engine::Sdl
