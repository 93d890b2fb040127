#pragma once
// A per-frame engine system (tweens, animation, rendering) plugged into a world's frame at an order.

namespace Quillmere::Engine {

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void Update(float dt) = 0;
};

// Orders of the world's frame. Systems below zero run before the component passes, systems from zero
// below Late after the routine pass, systems from Late on after the end-of-frame flush.
namespace FrameOrder {
inline constexpr int Backend = -200;
inline constexpr int Early = -100;
// Queued pointer, key and text events, handled last before the component passes.
inline constexpr int Input = -1;
inline constexpr int Animation = 50;
inline constexpr int Tweens = 100;
inline constexpr int Late = 1000;
inline constexpr int Render = 2000;
} // namespace FrameOrder

} // namespace Quillmere::Engine
