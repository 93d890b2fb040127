/*
 * Forwards static calls to the screen manager of the current world, looked up anew on each call,
 * so results follow whichever world is current.
 */
#include "engine/scene/Screens.h"

#include "engine/support/Log.h"
#include "engine/scene/ScreenManager.h"
#include "engine/scene/World.h"

#include <cassert>

namespace Quillmere::Engine {
namespace {

// Asserts in debug builds; with NDEBUG a missing world gives null, which callers must check.
ScreenManager* Manager() {
    World* world = World::Current();
    assert(world && "screens need a world");
    return world ? &world->GetScreens() : nullptr;
}

} // namespace

void Screens::Register(std::string name, Builder builder) {
    if (ScreenManager* manager = Manager())
        manager->Register(std::move(name), std::move(builder));
}

bool Screens::IsRegistered(const std::string& name) {
    ScreenManager* manager = Manager();
    return manager && manager->IsRegistered(name);
}

void Screens::Load(std::string name) {
    if (ScreenManager* manager = Manager())
        manager->Load(std::move(name));
}

const std::string& Screens::ActiveName() {
    // Static, so the returned reference stays valid when there is no world.
    static const std::string none;
    World* world = World::Current();
    return world ? world->GetScreens().ActiveName() : none;
}

bool Screens::IsLoadPending() {
    World* world = World::Current();
    return world && world->GetScreens().IsLoadPending();
}

Event<const std::string&>& Screens::OnScreenLoaded() {
    // Handlers added while no world exists land on this shared event and do not move to a world
    // created later.
    static Event<const std::string&> detached;
    World* world = World::Current();
    return world ? world->GetScreens().OnScreenLoaded() : detached;
}

} // namespace Quillmere::Engine
