#pragma once
// The client's screens. The engine knows a screen only by its name; each name is written once, in ScreenName,
// and every room names, loads or compares a screen through ScreenId.

#include "engine/scene/Screens.h"

#include <array>
#include <optional>
#include <string_view>

namespace Quillmere {

enum class ScreenId { Loading, MainMenu, Game };

inline constexpr std::array<ScreenId, 3> AllScreenIds{ScreenId::Loading, ScreenId::MainMenu, ScreenId::Game};

// The name the engine registers, loads and reports the screen by (also the one traced and given on the
// command line).
const char* ScreenName(ScreenId screen);
// The screen that a name stands for; nothing for any other name (no screen yet, or a screen a test made).
std::optional<ScreenId> ScreenIdFromName(std::string_view name);

// The engine's screens of the current world, by ScreenId.
void RegisterScreen(ScreenId screen, Engine::Screens::Builder builder);
void LoadScreen(ScreenId screen);
bool IsActiveScreen(ScreenId screen);

} // namespace Quillmere
