/*
 * Load only records a request; ApplyPending later carries it out, clearing the screen root and
 * running the builder registered under that name.
 */
#include "engine/scene/ScreenManager.h"

#include "engine/support/Guard.h"
#include "engine/support/Log.h"
#include "engine/scene/World.h"


namespace Quillmere::Engine {

void ScreenManager::Register(std::string name, Builder builder) { builders[std::move(name)] = std::move(builder); }

void ScreenManager::Load(std::string name) {
    if (!IsRegistered(name)) {
        Log::Error("Screens.Load: no screen is named \"" + name + "\"");
        return;
    }
    pending = std::move(name);
}

void ScreenManager::ApplyPending() {
    if (!pending)
        return;
    std::string name = std::move(*pending);
    // Emptied before the builder and listeners run, so a Load made by either stays pending for the
    // next call.
    pending.reset();
    Node& root = world.ScreenRoot();
    for (auto& child : root.Children())
        Node::Destroy(child.get());
    // Removes the old nodes before the builder fills the same root; their OnDestroy still sees the
    // old activeName.
    world.FlushDestroyed();
    activeName = name;
    // Builders are copied: one may register screens while it runs.
    Builder builder = builders[name];
    Guarded([&] { return "Screens.Load: building \"" + name + "\""; }, [&] { builder(root); });
    Log::Trace("screen " + name);
    Guarded([&] { return "Screens.OnScreenLoaded \"" + name + "\""; }, [&] { onScreenLoaded.Invoke(activeName); });
}

} // namespace Quillmere::Engine
