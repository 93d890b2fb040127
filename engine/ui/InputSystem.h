#pragma once
// The input of one world: queued events, handled at the start of each frame (see Input.h). The world adopts
// it as a frame system at FrameOrder::Input the first time anything asks for it.

#include "engine/scene/Handle.h"
#include "engine/support/Math.h"
#include "engine/scene/FrameSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::Engine {

class Component;
class InputField;
class Node;
class PointerHandler;
class World;

class InputSystem final : public FrameSystem {
public:
    // The world's input system, adopted on first use.
    static InputSystem& Of(World& world);

    enum class Kind { PointerDown, PointerMove, PointerUp, Back, Text, Submit };
    struct QueuedEvent {
        Kind kind;
        Vec2 position{};
        std::string text;
    };

    explicit InputSystem(World& world) : world(world) {}

    void Queue(QueuedEvent event) { queue.push_back(std::move(event)); }
    void ProcessQueued();
    void Update(float) override { ProcessQueued(); }

    bool BackKeyDown() const;
    bool PointerDownThisFrame() const;
    bool PointerUpThisFrame() const;
    bool PointerHeld() const { return held; }
    Vec2 PointerPosition() const { return position; }

    void SetFocused(InputField* field);
    void ClearFocused(InputField* field);
    InputField* Focused() const;

    // Drag distance in screen pixels below which a press can still become a click.
    static constexpr float DragThreshold = 10;

private:
    void HandleEvent(const QueuedEvent& event);
    void Down(Vec2 at);
    void Move(Vec2 at);
    void Up(Vec2 at);
    static Component* HandlerAt(Node* hit, bool forDrag);

    World& world;
    std::vector<QueuedEvent> queue;
    Vec2 position{};
    Vec2 pressPosition{};
    bool held = false;
    bool dragging = false;
    std::int64_t backFrame = -1;
    std::int64_t downFrame = -1;
    std::int64_t upFrame = -1;
    Handle<Component> pressed;
    Handle<Component> dragTarget;
    Handle<Component> focused;
};

} // namespace Quillmere::Engine
