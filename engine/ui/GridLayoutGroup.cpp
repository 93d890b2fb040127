/*
 * Turns a child count and an area into a column count, then gives each child a cell offset and the
 * cell size. Offsets run right and down from the block's top-left corner; the returned block size
 * lets the base class align the whole.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine {

int GridLayoutGroup::Columns(std::size_t childCount, float areaWidth) const {
    const int count = static_cast<int>(childCount);
    switch (constraint) {
    case Constraint::FixedColumnCount: return constraintCount;
    // Rounded up: 7 children in 3 rows need 3 columns.
    case Constraint::FixedRowCount: return std::max(1, (count + constraintCount - 1) / constraintCount);
    case Constraint::Flexible: break;
    }
    const float step = cellSize.x + spacing.x;
    // The last column needs no gap after it, hence the added spacing: width 320, cells 100 and gap
    // 10 give 330 / 110 = 3 columns.
    const int fit = step > 0 ? static_cast<int>(std::floor((areaWidth + spacing.x) / step)) : 1;
    return std::clamp(fit, 1, std::max(1, count));
}

Vec2 GridLayoutGroup::Arrange(const std::vector<Node*>& children, Vec2 area, std::vector<Vec2>& offsets) {
    const int columns = Columns(children.size(), area.x);
    const int rows = static_cast<int>((children.size() + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
    const int usedColumns = std::min<int>(columns, static_cast<int>(children.size()));
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Mirrored inside the block of cells, so that a short last row starts at the start corner's side.
        const int filledColumn = static_cast<int>(i) % columns;
        const int filledRow = static_cast<int>(i) / columns;
        // With 5 children in 3 columns from the right, the fourth has filled column 0 and lands in
        // column 2.
        const int column = fromRight ? usedColumns - 1 - filledColumn : filledColumn;
        const int row = fromBottom ? rows - 1 - filledRow : filledRow;
        RectTransform& rect = children[i]->Rect();
        rect.AnchorMin = rect.AnchorMax = {0, 1};
        rect.SizeDelta = cellSize;
        offsets[i] = {column * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y)};
    }
    return {usedColumns * cellSize.x + std::max(0, usedColumns - 1) * spacing.x,
        rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

} // namespace Quillmere::Engine
