#pragma once
// What an interface component implements to receive the pointer (see Input.h for the routing).

#include "engine/support/Math.h"

namespace Quillmere::Engine {

struct PointerEventData {
    Vec2 Position;
    Vec2 PressPosition;
    // Movement since the previous pointer event.
    Vec2 Delta;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Whether presses and clicks stop here; whether drags stop here.
    virtual bool HandlesClick() const { return false; }
    virtual bool HandlesDrag() const { return false; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

} // namespace Quillmere::Engine
