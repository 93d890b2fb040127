#pragma once
// The common part of layouts that place the active child rectangles of their node: padding, spacing and
// where the block of children sits. The placement is recomputed every frame and on Rebuild().

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

#include <vector>

namespace Quillmere::Engine {

struct Padding {
    float Left = 0, Right = 0, Top = 0, Bottom = 0;
};

enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Component {
public:
    const Padding& GetPadding() const { return padding; }
    void SetPadding(Padding value) { padding = value; }
    ChildAlignment GetChildAlignment() const { return childAlignment; }
    void SetChildAlignment(ChildAlignment value) { childAlignment = value; }

    void Update(float) override { Rebuild(); }
    void Rebuild();

protected:
    // Places `children` (active, with rectangles) and returns the size the block of children takes.
    virtual Vec2 Arrange(const std::vector<Node*>& children, Vec2 area, std::vector<Vec2>& topLeftOffsets) = 0;
    // Sets a child so that its top-left corner is `offset` (x right, y down) from the node's top-left.
    static void PlaceChild(Node& child, Vec2 offset);

private:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
};

} // namespace Quillmere::Engine
