#pragma once
// Where an interface element lies on the screen: the affine map of its local frame (origin at its pivot,
// layout pixels) to screen pixels (origin bottom-left, y up), and its rectangle in that frame.
// The same conventions as Node and UiRaycaster, with the planar part of rotations added.

#include "engine/support/Math.h"
#include "engine/sdl/Affine2D.h"

#include <optional>

namespace Quillmere::Engine {
class DrawLayer;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Engine::Sdl {

struct ElementFrame {
    Affine2D ToScreen;
    Vec2 Min;  // the rectangle's lower-left corner in the local frame
    Vec2 Size; // in layout pixels

    // A point of the rectangle given as fractions of its size (0,0 lower-left, 1,1 upper-right).
    Vec2 Point(Vec2 fraction) const {
        return ToScreen.Apply({Min.x + fraction.x * Size.x, Min.y + fraction.y * Size.y});
    }
};

class ElementGeometry {
public:
    // The frame of a draw layer's own node: its rectangle starts at the bottom-left corner.
    static Affine2D LayerToScreen(const DrawLayer& layer);
    // A node's transform in its parent's frame: position, the planar part of its rotation, scale.
    static Affine2D Local(const Node& node);
    // The node's rectangle in its own frame.
    static void Rectangle(const Node& node, Vec2& min, Vec2& size);
    // The element's frame, given the frame of its parent.
    static ElementFrame Child(const Affine2D& parentToScreen, const Node& node);
    // The element's frame found by walking up to its draw layer; empty when it has none.
    static std::optional<ElementFrame> Of(const Node& node);
};

} // namespace Quillmere::Engine::Sdl
