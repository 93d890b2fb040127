#pragma once
// The process-wide managers that live under the persistent root and survive every screen switch: the
// localisation, the avatar pictures, the analytics and the internet check. The server manager joins them
// with the first loading screen, which hands it its controls.

#include "messages/ConnectionMessages.h"

namespace Quillmere::Engine {
class World;
}

namespace Quillmere::Screens {

class PersistentRootLayout {
public:
    // Builds once, before the first screen loads; `market` is the build's store.
    static void Build(Engine::World& world, Models::Market market);
};

} // namespace Quillmere::Screens
