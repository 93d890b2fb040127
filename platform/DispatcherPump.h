#pragma once
// Runs the work other threads handed to the main thread (HTTP results, pings, sign-in answers) once per
// frame, before the components' passes: the executable's frame and the tests' worlds adopt the same pump.

#include "engine/scene/FrameSystem.h"

namespace Quillmere::Platform {

class MainThreadDispatcher;

class DispatcherPump final : public Engine::FrameSystem {
public:
    // The order at which a world runs the pump.
    static constexpr int Order = Engine::FrameOrder::Early;

    explicit DispatcherPump(MainThreadDispatcher& dispatcher) : dispatcher(dispatcher) {}

    void Update(float dt) override;

private:
    MainThreadDispatcher& dispatcher;
};

} // namespace Quillmere::Platform
