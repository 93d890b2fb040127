#pragma once
// The screens of one world: registered builders, the pending switch and the active screen's name.

#include "engine/scene/Event.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Quillmere::Engine {

class Node;
class World;

class ScreenManager {
public:
    using Builder = std::function<void(Node& screenRoot)>;

    explicit ScreenManager(World& world) : world(world) {}

    void Register(std::string name, Builder builder);
    bool IsRegistered(const std::string& name) const { return builders.count(name) != 0; }
    void Load(std::string name);
    bool IsLoadPending() const { return pending.has_value(); }
    const std::string& ActiveName() const { return activeName; }
    Event<const std::string&>& OnScreenLoaded() { return onScreenLoaded; }

    // Performs a pending switch; called by the world at the end of the frame.
    void ApplyPending();

private:
    World& world;
    std::map<std::string, Builder> builders;
    std::optional<std::string> pending;
    std::string activeName;
    Event<const std::string&> onScreenLoaded;
};

} // namespace Quillmere::Engine
