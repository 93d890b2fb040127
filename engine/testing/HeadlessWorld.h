#pragma once
// A world on a virtual clock for tests: frames of a fixed delta, stepped by count or by seconds.

#include "engine/scene/World.h"

#include <cstdint>

namespace Quillmere::Engine::Testing {

class HeadlessWorld {
public:
    explicit HeadlessWorld(float frameDelta = 1.0f / 60.0f) : frameDelta(frameDelta) {
        world.MakeCurrent();
    }

    World& GetWorld() { return world; }
    void MakeCurrent() { world.MakeCurrent(); }
    World* operator->() { return &world; }
    Node& Root() { return world.ScreenRoot(); }
    Clock& GetClock() { return world.GetClock(); }
    float FrameDelta() const { return frameDelta; }
    void SetFrameDelta(float delta) { frameDelta = delta; }

    void StepFrame() { world.Step(frameDelta); }
    void StepFrames(int count) {
        for (int i = 0; i < count; ++i)
            world.Step(frameDelta);
    }
    // Steps whole frames until at least `seconds` of game time have passed.
    void StepSeconds(double seconds) {
        const std::int64_t target = world.GetClock().UnscaledNanoseconds() + Clock::SecondsToNanoseconds(seconds);
        while (world.GetClock().UnscaledNanoseconds() < target) {
            if (!world.Step(frameDelta))
                break;
        }
    }

private:
    World world{World::ClockMode::Virtual};
    float frameDelta;
};

} // namespace Quillmere::Engine::Testing
