#pragma once
// Finds interface elements under a screen point. Layers are taken by sorting order, and inside a layer
// later elements in depth-first order lie in front. A candidate is a live element with a rectangle that
// carries a raycast-target graphic or a pointer handler. An element is hit where it is drawn: inside its
// turned rectangle, and only where the viewports of enclosing scroll views show it (see ElementGeometry).

#include "engine/support/Math.h"
#include "engine/ui/ScreenRect.h"

#include <optional>
#include <vector>

namespace Quillmere::Engine {

class Node;
class World;

class UiRaycaster {
public:
    // The bounds of the node's rectangle in screen pixels; empty when it is not an element under a draw layer.
    static std::optional<ScreenRect> ScreenRectOf(const Node& node);
    // The part of those bounds that enclosing viewports show (possibly an empty rectangle).
    static std::optional<ScreenRect> VisibleRectOf(const Node& node);
    // The front-most candidate under the point, or null.
    static Node* Raycast(World& world, Vec2 screenPoint);
    // All candidates under the point, front first.
    static std::vector<Node*> RaycastAll(World& world, Vec2 screenPoint);
};

} // namespace Quillmere::Engine
