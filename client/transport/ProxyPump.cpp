/*
 * Finds a world's pump, adopting a new one when the world has none, and passes each frame's update
 * to the proxy set, if any.
 */
#include "client/transport/ProxyPump.h"

#include "client/transport/ServerProxy.h"
#include "engine/scene/World.h"

#include <memory>

namespace Quillmere::Networking {

ProxyPump& ProxyPump::Of(Engine::World& world) {
    if (ProxyPump* pump = world.FindSystem<ProxyPump>())
        return *pump;
    return *world.AdoptSystem(std::make_unique<ProxyPump>(), Order);
}

void ProxyPump::Update(float) {
    if (pumped)
        pumped->Update();
}

} // namespace Quillmere::Networking
