#pragma once
// Input of the current world. The backend (or a test) queues pointer, key and text events; they are
// handled at the start of the next frame, in order. Pointer positions are screen pixels with the origin
// at the bottom-left corner and y growing upward.
//
// A press goes to the front-most raycast target under the pointer (see UiRaycaster); the nearest pointer
// handler at or above it receives the press, and a click when the pointer is released over the same
// handler without having started a drag.

#include "engine/support/Math.h"

#include <string>

namespace Quillmere::Engine {

class Node;

class Input {
public:
    // Queueing, for the backend and tests.
    static void PointerDown(Vec2 screenPosition);
    static void PointerMove(Vec2 screenPosition);
    static void PointerUp(Vec2 screenPosition);
    // Down and up at one point.
    static void Click(Vec2 screenPosition);
    // Down and up at the centre of the part of the node's rectangle that shows on screen; false when it
    // has no rectangle on a draw layer or an enclosing scroll view's viewport hides all of it.
    static bool ClickNode(const Node& node);
    // The back key (Escape on desktop).
    static void PressBack();
    // Text typed into the focused input field, and the key that ends editing (Enter).
    static void TypeText(const std::string& text);
    static void PressSubmit();

    // Reading, for game code, during the frame the event was handled.
    static bool GetBackKeyDown();
    static bool GetPointerDown();
    static bool GetPointerUp();
    static bool IsPointerHeld();
    static Vec2 PointerPosition();
};

} // namespace Quillmere::Engine
