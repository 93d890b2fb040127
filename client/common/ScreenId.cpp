/*
 * Forwards screen calls to the engine by name, and turns a name back into its id by searching
 * AllScreenIds through ScreenName.
 */
#include "client/common/ScreenId.h"

#include <utility>

namespace Quillmere {

const char* ScreenName(ScreenId screen) {
    switch (screen) {
    case ScreenId::Loading:
        return "Loading";
    case ScreenId::MainMenu:
        return "MainMenu";
    case ScreenId::Game:
        return "Game";
    }
    return "";
}

std::optional<ScreenId> ScreenIdFromName(std::string_view name) {
    for (ScreenId screen : AllScreenIds)
        if (name == ScreenName(screen))
            return screen;
    return std::nullopt;
}

void RegisterScreen(ScreenId screen, Engine::Screens::Builder builder) {
    Engine::Screens::Register(ScreenName(screen), std::move(builder));
}

void LoadScreen(ScreenId screen) { Engine::Screens::Load(ScreenName(screen)); }

// An active name that belongs to no ScreenId gives nullopt, which equals no screen, so the answer
// is then false.
bool IsActiveScreen(ScreenId screen) { return ScreenIdFromName(Engine::Screens::ActiveName()) == screen; }

} // namespace Quillmere
