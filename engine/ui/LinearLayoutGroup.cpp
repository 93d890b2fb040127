/*
 * Lays children end to end along one axis in a single pass, storing an offset for each and
 * returning the extent they take up together.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace Quillmere::Engine {

Vec2 LinearLayoutGroup::Arrange(const std::vector<Node*>& children, Vec2 area, std::vector<Vec2>& offsets) {
    const bool horizontal = axis == Axis::Horizontal;
    float along = 0;
    float across = 0;
    const std::size_t count = children.size();
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t i = reverse ? count - 1 - n : n;
        Node& child = *children[i];
        RectTransform& rect = child.Rect();
        Vec2 size = child.RectSize();
        if (controlCrossSize)
            (horizontal ? size.y : size.x) = horizontal ? area.y : area.x;
        rect.AnchorMin = rect.AnchorMax = {0, 1};
        rect.SizeDelta = size;
        // Stored under the child's own index, not the visiting order, so offsets must already hold
        // count entries.
        offsets[i] = horizontal ? Vec2{along, 0} : Vec2{0, along};
        along += (horizontal ? size.x : size.y) + spacing;
        across = std::max(across, horizontal ? size.y : size.x);
    }
    // Takes back the gap added after the last child: sizes 10 and 20 with spacing 5 run to 40,
    // then 35.
    if (count > 0)
        along -= spacing;
    return horizontal ? Vec2{along, across} : Vec2{across, along};
}

} // namespace Quillmere::Engine
