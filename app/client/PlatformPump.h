#pragma once
// The frame's hand-back from the platform: runs the results that background work (HTTP, pings, the advert
// networks) posted to the main-thread dispatcher, and the platform's own per-frame work. It runs early in
// the frame, so that a result which signalled FrameWake is handled in the very frame it brought forward.

#include "engine/scene/FrameSystem.h"

namespace Quillmere::Platform {
class MainThreadDispatcher;
class PlatformServices;
} // namespace Quillmere::Platform

namespace Quillmere::App {

class PlatformPump : public Engine::FrameSystem {
public:
    PlatformPump(Platform::MainThreadDispatcher& dispatcher, Platform::PlatformServices& platform)
        : dispatcher(dispatcher), platform(platform) {}

    void Update(float dt) override;

private:
    Platform::MainThreadDispatcher& dispatcher;
    Platform::PlatformServices& platform;
};

} // namespace Quillmere::App
