#pragma once
// The window's placement in the preferences, so that the game opens where the player left it.

#include "engine/sdl/WindowPlacement.h"

#include <optional>

namespace Quillmere::Engine {
class Preferences;
}

namespace Quillmere::App {

class WindowPlacementStore {
public:
    static constexpr const char* XKey = "WindowX";
    static constexpr const char* YKey = "WindowY";
    static constexpr const char* WidthKey = "WindowWidth";
    static constexpr const char* HeightKey = "WindowHeight";
    static constexpr const char* FullscreenKey = "WindowFullscreen";

    // Nothing until a placement has been stored.
    static std::optional<Engine::Sdl::WindowPlacement> Load(const Engine::Preferences& preferences);
    static bool Save(Engine::Preferences& preferences, const Engine::Sdl::WindowPlacement& placement);
};

} // namespace Quillmere::App
