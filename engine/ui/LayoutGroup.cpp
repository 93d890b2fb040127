/*
 * Collects the active child rectangles, lets the subclass arrange them, then shifts the block by
 * the alignment and writes the final positions. Arrange must run first, because PlaceChild reads
 * the sizes it may have set.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Node.h"

namespace Quillmere::Engine {

void LayoutGroup::Rebuild() {
    Node* node = GetNode();
    std::vector<Node*> children;
    for (auto& child : node->Children())
        if (child->ActiveSelf() && child->HasRect())
            children.push_back(child.get());
    if (children.empty())
        return;
    const Vec2 size = node->RectSize();
    const Vec2 area{size.x - padding.Left - padding.Right, size.y - padding.Top - padding.Bottom};
    std::vector<Vec2> offsets(children.size());
    const Vec2 used = Arrange(children, area, offsets);
    // The block of children moves inside the padded area as the alignment says.
    const int column = static_cast<int>(childAlignment) % 3;
    // The enum runs row by row in threes: MiddleRight is 5, so column 2 and row 1, taking all the
    // spare width and half the spare height.
    const int row = static_cast<int>(childAlignment) / 3;
    const float shiftX = (area.x - used.x) * (column * 0.5f);
    const float shiftY = (area.y - used.y) * (row * 0.5f);
    for (std::size_t i = 0; i < children.size(); ++i)
        PlaceChild(*children[i], {padding.Left + shiftX + offsets[i].x, padding.Top + shiftY + offsets[i].y});
}

void LayoutGroup::PlaceChild(Node& child, Vec2 offset) {
    RectTransform& rect = child.Rect();
    const Vec2 size = child.RectSize();
    rect.AnchorMin = {0, 1};
    rect.AnchorMax = {0, 1};
    rect.SizeDelta = size;
    // Offsets run down but anchored positions run up, hence the minus. Offset (10, 20), size 100
    // by 40 and a central pivot give (60, -40).
    rect.AnchoredPosition = {offset.x + rect.Pivot.x * size.x, -(offset.y + (1 - rect.Pivot.y) * size.y)};
}

} // namespace Quillmere::Engine
