/*
 * Defers screen changes: a load request only stores a checked name, and ApplyPending later clears
 * the screen root, runs that screen's builder under it and tells listeners.
 */
#include "engine/ScreenManager.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <exception>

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
    // Cleared before the builder runs, so a Load made by the builder survives until the next
    // ApplyPending.
    pending.reset();
    Node& root = world.ScreenRoot();
    for (auto& child : root.Children())
        Node::Destroy(child.get());
    world.FlushDestroyed();
    activeName = name;
    // Builders are copied: one may register screens while it runs.
    Builder builder = builders[name];
    try {
        builder(root);
    } catch (const std::exception& e) {
        Log::Error("Screens.Load: building \"" + name + "\" failed: " + e.what());
    } catch (...) {
        Log::Error("Screens.Load: building \"" + name + "\" failed");
    }
    Log::Trace("screen " + name);
    // Also reached when the builder threw; the name stays active either way.
    onScreenLoaded.Invoke(activeName);
}

} // namespace Quillmere::Engine
