#pragma once
// The frame system that drains the queued callbacks of the connection in use once per frame, so that
// replies, events and connection notifications reach game code on the main thread. Its owner points it at
// the proxy whenever the connection is replaced.

#include "engine/scene/FrameSystem.h"

namespace Quillmere::Engine {
class World;
}

namespace Quillmere::Networking {

class ServerProxy;

class ProxyPump final : public Engine::FrameSystem {
public:
    // Before the component passes: whatever a reply changes is seen by every component in the same frame.
    static constexpr int Order = Engine::FrameOrder::Early;

    // The world's pump, added to its frame on first use.
    static ProxyPump& Of(Engine::World& world);

    // The proxy to drain from the next frame on; null drains nothing. It must outlive its time here.
    void Pump(ServerProxy* proxy) { pumped = proxy; }
    ServerProxy* Pumped() const { return pumped; }

    void Update(float dt) override;

private:
    ServerProxy* pumped = nullptr;
};

} // namespace Quillmere::Networking
