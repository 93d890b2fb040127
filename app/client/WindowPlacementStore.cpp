/*
 * Maps a window placement to five integer preferences and back, with fullscreen kept as 1 or 0.
 */
#include "app/client/WindowPlacementStore.h"

#include "engine/support/Preferences.h"

namespace Quillmere::App {

std::optional<Engine::Sdl::WindowPlacement> WindowPlacementStore::Load(const Engine::Preferences& preferences) {
    // Width and height together mark a stored placement; if either is missing, the position and
    // fullscreen keys are not looked at.
    if (!preferences.HasKey(WidthKey) || !preferences.HasKey(HeightKey))
        return std::nullopt;
    Engine::Sdl::WindowPlacement placement;
    placement.X = preferences.GetInt(XKey);
    placement.Y = preferences.GetInt(YKey);
    placement.Width = preferences.GetInt(WidthKey);
    placement.Height = preferences.GetInt(HeightKey);
    placement.Fullscreen = preferences.GetInt(FullscreenKey) != 0;
    return placement;
}

bool WindowPlacementStore::Save(Engine::Preferences& preferences, const Engine::Sdl::WindowPlacement& placement) {
    bool stored = preferences.SetInt(XKey, placement.X);
    // SetInt stands before && so that an earlier failure does not skip the later writes. The
    // result is true only if all five succeeded.
    stored = preferences.SetInt(YKey, placement.Y) && stored;
    stored = preferences.SetInt(WidthKey, placement.Width) && stored;
    stored = preferences.SetInt(HeightKey, placement.Height) && stored;
    return preferences.SetInt(FullscreenKey, placement.Fullscreen ? 1 : 0) && stored;
}

} // namespace Quillmere::App
