#pragma once
// What the menu's features ask of the menu shell (header, footer, tutorial, settings), as small interfaces
// that the shell's components implement. A feature takes the one its screen composition hands it, or else
// finds the first one on its screen, so that a screen without a shell part simply skips the call.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/References.h"
#include "engine/scene/World.h"

#include <cstdint>

namespace Quillmere::Menu {

// The header's avatar, hidden while the progression road is open.
class IHeaderAvatar {
public:
    virtual ~IHeaderAvatar() = default;
    virtual void EnableAvatar() = 0;
    virtual void DisableAvatar() = 0;
};

// The footer's page buttons.
class IMenuFooter {
public:
    virtual ~IMenuFooter() = default;
    virtual void OnFooterButtonClick(int pageIndex) = 0;
};

// The first-run tutorial; closing it before matchmaking starts the search with the booster it was given.
class ITutorial {
public:
    virtual ~ITutorial() = default;
    virtual void Show(bool isBeforeMatchmaking, std::int32_t selectedBooster) = 0;
};

// The settings popup, whose saved choices the lobby applies when it starts.
class ISettings {
public:
    virtual ~ISettings() = default;
    virtual void Initialize() = 0;
};

// `configured` when set, else the first component of the screen (hidden ones included) that is a T.
template <class T>
T* FindOnScreen(T* configured, const Engine::Component& from) {
    if (configured)
        return configured;
    Engine::World* world = from.GetWorld();
    return world ? world->ScreenRoot().GetComponentInChildren<T>(true) : nullptr;
}

template <class T>
T* FindOnScreen(Engine::Nullable<T> configured, const Engine::Component& from) {
    return FindOnScreen(configured.Get(), from);
}

} // namespace Quillmere::Menu
