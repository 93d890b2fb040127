#pragma once
// Finds interface elements under a screen point. Layers are taken by sorting order, and inside a layer
// later elements in depth-first order lie in front. A candidate is a live element with a rectangle that
// carries a raycast-target graphic or a pointer handler. Rotation is not taken into account.

#include "engine/support/Math.h"

#include <optional>
#include <vector>

namespace Quillmere::Engine {

class Node;
class World;

struct ScreenRect {
    Vec2 Min, Max;
    bool Contains(Vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
    Vec2 Center() const { return {(Min.x + Max.x) * 0.5f, (Min.y + Max.y) * 0.5f}; }
    Vec2 Size() const { return {Max.x - Min.x, Max.y - Min.y}; }
};

class UiRaycaster {
public:
    // The node's rectangle in screen pixels; empty when it is not an element under a draw layer.
    static std::optional<ScreenRect> ScreenRectOf(const Node& node);
    // The front-most candidate under the point, or null.
    static Node* Raycast(World& world, Vec2 screenPoint);
    // All candidates under the point, front first.
    static std::vector<Node*> RaycastAll(World& world, Vec2 screenPoint);
};

} // namespace Quillmere::Engine
