#pragma once
// Where the window is on the desktop, kept between runs: its windowed position and size, and whether it
// was full screen.

#include <optional>

struct SDL_Window;

namespace Quillmere::Engine::Sdl {

struct WindowPlacement {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

// A stored placement as it may be used now: its size limited to the largest display, and its position
// dropped (the window then opens centred) when the window would not show on any display, as after a
// monitor was unplugged. Nothing when the stored size is not a size.
std::optional<WindowPlacement> FitToDisplays(const WindowPlacement& stored);

// The window's windowed position and size as the window system has them now.
WindowPlacement WindowedPlacementOf(SDL_Window* window);

// The minimum of the window's title-bar grip that must lie on a display for it to count as shown.
inline constexpr int VisibleGrip = 64;

} // namespace Quillmere::Engine::Sdl
