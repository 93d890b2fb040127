#pragma once
// Placement of an interface element inside its parent's rectangle. Units are layout pixels; y grows upward.

#include "engine/support/Math.h"

namespace Quillmere::Engine {

struct RectTransform {
    // Corners of the anchor box as fractions of the parent's rectangle.
    Vec2 AnchorMin{0.5f, 0.5f};
    Vec2 AnchorMax{0.5f, 0.5f};
    // The point of this rectangle (as a fraction of its size) that sits at the anchored position.
    Vec2 Pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchor box's reference point.
    Vec2 AnchoredPosition{};
    // Size beyond the anchor box; with both anchors at one point it is simply the size.
    Vec2 SizeDelta{100, 100};

    // Anchors at the parent's corners: the element fills its parent.
    static RectTransform Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}; }
    static RectTransform Centered(Vec2 size, Vec2 position = {}) {
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
    }
};

} // namespace Quillmere::Engine
