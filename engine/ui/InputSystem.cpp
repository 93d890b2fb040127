/*
 * Queues input and replays it in order once per frame, turning raw pointer events into presses,
 * drags and clicks. A press picks its click and drag targets by raycast; later moves and the
 * release go to those targets, wherever the pointer is. Targets and the focused field are held as
 * handles and looked up again at each use, since handlers may change the scene between events.
 */
#include "engine/ui/InputSystem.h"

#include "engine/support/Guard.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/scene/World.h"

#include <cmath>

namespace Quillmere::Engine {

InputSystem& InputSystem::Of(World& world) {
    if (InputSystem* system = world.FindSystem<InputSystem>())
        return *system;
    return *world.AdoptSystem(std::make_unique<InputSystem>(world), FrameOrder::Input);
}
namespace {

// Component and PointerHandler are unrelated bases, so this is a cross-cast; it gives null for a
// component that takes no pointer input.
PointerHandler* AsHandler(Component* component) { return dynamic_cast<PointerHandler*>(component); }

} // namespace

void InputSystem::ProcessQueued() {
    if (queue.empty())
        return;
    std::vector<QueuedEvent> events;
    // Handlers may queue new events while this batch runs; those land in the emptied queue and
    // wait for the next call.
    events.swap(queue);
    // A handler that throws loses its own event only; the events after it are still handled.
    for (auto& event : events)
        Guarded([] { return std::string("Input handler"); }, [&] { HandleEvent(event); });
}

void InputSystem::HandleEvent(const QueuedEvent& event) {
    switch (event.kind) {
    case Kind::PointerDown: Down(event.position); break;
    case Kind::PointerMove: Move(event.position); break;
    case Kind::PointerUp: Up(event.position); break;
    case Kind::Back: backFrame = world.FrameCount(); break;
    case Kind::Text:
        if (InputField* field = Focused())
            field->AppendText(event.text);
        break;
    case Kind::Submit:
        if (InputField* field = Focused())
            field->Unfocus();
        break;
    }
}

// Comparing frame numbers makes the flag lapse by itself when the frame count advances.
bool InputSystem::BackKeyDown() const { return backFrame == world.FrameCount(); }
bool InputSystem::PointerDownThisFrame() const { return downFrame == world.FrameCount(); }
bool InputSystem::PointerUpThisFrame() const { return upFrame == world.FrameCount(); }

void InputSystem::SetFocused(InputField* field) {
    InputField* previous = Focused();
    // The new field is stored before the old one is unfocused: the old field's Unfocus() calls
    // ClearFocused(), which then finds another field here and leaves it alone.
    focused = field ? Handle<Component>(field->GetHandle()) : Handle<Component>();
    if (previous && previous != field)
        previous->Unfocus();
}

void InputSystem::ClearFocused(InputField* field) {
    if (Focused() == field)
        focused.Reset();
}

InputField* InputSystem::Focused() const { return dynamic_cast<InputField*>(focused.Get()); }

Component* InputSystem::HandlerAt(Node* hit, bool forDrag) {
    // The nearest handler going up from the hit node wins, so pressing a label inside a button
    // reaches the button. Click and drag are searched separately and may end at different nodes.
    for (Node* node = hit; node; node = node->Parent()) {
        for (auto& component : node->Components()) {
            if (!component->IsActiveAndEnabled())
                continue;
            PointerHandler* handler = AsHandler(component.get());
            if (handler && (forDrag ? handler->HandlesDrag() : handler->HandlesClick()))
                return component.get();
        }
    }
    return nullptr;
}

void InputSystem::Down(Vec2 at) {
    position = pressPosition = at;
    held = true;
    dragging = false;
    downFrame = world.FrameCount();
    Node* hit = UiRaycaster::Raycast(world, at);
    Component* press = HandlerAt(hit, false);
    Component* drag = HandlerAt(hit, true);
    pressed = press ? press->GetHandle() : Handle<Component>();
    dragTarget = drag ? drag->GetHandle() : Handle<Component>();
    // Pressing anywhere but the focused field ends its editing.
    if (InputField* field = Focused(); field && static_cast<Component*>(field) != press)
        field->Unfocus();
    if (press)
        AsHandler(press)->OnPointerDown({at, at, {}});
}

void InputSystem::Move(Vec2 at) {
    const Vec2 delta = at - position;
    position = at;
    if (!held)
        return;
    Component* drag = dragTarget.Get();
    // The distance is measured from the press, not the last move, and must exceed the threshold:
    // an offset of (6, 8) is exactly 10 and is no drag yet. Without a drag target, a press stays a
    // possible click however far it moves.
    if (!dragging && drag && std::hypot(at.x - pressPosition.x, at.y - pressPosition.y) > DragThreshold) {
        dragging = true;
        AsHandler(drag)->OnBeginDrag({at, pressPosition, delta});
    }
    // Looked up again because OnBeginDrag may have removed the target. The move that starts a drag
    // also delivers its first OnDrag.
    if (dragging && (drag = dragTarget.Get()))
        AsHandler(drag)->OnDrag({at, pressPosition, delta});
}

void InputSystem::Up(Vec2 at) {
    // Runs while the pointer still counts as held, so a jump at release can still start a drag and
    // rule out the click.
    if (at.x != position.x || at.y != position.y)
        Move(at);
    position = at;
    held = false;
    upFrame = world.FrameCount();
    const PointerEventData data{at, pressPosition, {}};
    // A drag ends without a click, but the pressed element still gets its OnPointerUp and does not
    // stay pressed in.
    if (dragging) {
        dragging = false;
        if (Component* drag = dragTarget.Get())
            AsHandler(drag)->OnEndDrag(data);
        if (Component* press = pressed.Get())
            AsHandler(press)->OnPointerUp(data);
        pressed.Reset();
        return;
    }
    Component* press = pressed.Get();
    pressed.Reset();
    if (!press)
        return;
    AsHandler(press)->OnPointerUp(data);
    // A click needs the release over the element that took the press.
    Component* under = HandlerAt(UiRaycaster::Raycast(world, at), false);
    if (under == press)
        AsHandler(press)->OnPointerClick(data);
}

} // namespace Quillmere::Engine
