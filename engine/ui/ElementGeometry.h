#pragma once
// Where an interface element lies on the screen. Drawing and hit-testing both ask this, so a click lands
// exactly on what is shown: the affine map of the element's local frame (origin at its pivot, layout
// pixels) to screen pixels (origin bottom-left, y up), rotation included, its rectangle in that frame, and
// the part of the screen that the viewports of enclosing scroll views leave to it.

#include "engine/support/Affine.h"
#include "engine/support/Math.h"
#include "engine/ui/ScreenRect.h"

#include <optional>

namespace Quillmere::Engine {

class DrawLayer;
class Node;

struct ElementFrame {
    Affine ToScreen;
    Vec2 Min;  // the rectangle's lower-left corner in the local frame
    Vec2 Size; // in layout pixels
    // Where the element may show: what every enclosing viewport shows. None when no viewport encloses it.
    std::optional<ScreenRect> Clip;
    // Where its children may show: Clip, narrowed to this element's bounds when it is a viewport.
    std::optional<ScreenRect> ChildClip;

    // A point of the rectangle given as fractions of its size (0,0 lower-left, 1,1 upper-right), on the screen.
    Vec2 Point(Vec2 fraction) const;
    // The axis-aligned bounds of the (possibly turned) rectangle on the screen.
    ScreenRect Bounds() const;
    // The bounds cut by the clip; empty when a viewport hides the element entirely.
    ScreenRect VisibleBounds() const;
    // Whether a screen point lies inside the turned rectangle. An element seen edge on contains nothing.
    bool Contains(Vec2 screenPoint) const;
    // Whether the enclosing viewports let a screen point of this element show.
    bool Shows(Vec2 screenPoint) const { return !Clip || Clip->Contains(screenPoint); }
    // The average length one layout pixel of the element takes on the screen.
    float UnitLength() const;
};

class ElementGeometry {
public:
    // The frame of a draw layer's own node: its rectangle starts at the bottom-left corner of the screen.
    static ElementFrame OfLayer(const DrawLayer& layer);
    // An element's frame, given the frame of its parent: the node's position, rotation and scale.
    static ElementFrame Child(const ElementFrame& parent, const Node& node);
    // The element's frame found by walking up to its draw layer; empty when it has none.
    static std::optional<ElementFrame> Of(const Node& node);
    // Whether the node is the viewport of an active scroll view (its own, or its parent's).
    static bool IsViewport(const Node& node);
};

} // namespace Quillmere::Engine
