#pragma once
// Screens by name. A load takes effect at the end of the frame: every node of the current screen is
// destroyed (the persistent root stays), the new screen's builder fills the screen root, and
// OnScreenLoaded tells the new name.

#include "engine/scene/Event.h"

#include <functional>
#include <string>

namespace Quillmere::Engine {

class Node;

class Screens {
public:
    using Builder = std::function<void(Node& screenRoot)>;

    static void Register(std::string name, Builder builder);
    static bool IsRegistered(const std::string& name);
    // Unknown names log an error and change nothing. The last request of a frame wins.
    static void Load(std::string name);
    static const std::string& ActiveName();
    static bool IsLoadPending();
    static Event<const std::string&>& OnScreenLoaded();
};

} // namespace Quillmere::Engine
