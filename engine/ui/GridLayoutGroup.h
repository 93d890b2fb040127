#pragma once
// Children in a grid of equal cells, filled row by row from the top-left.

#include "engine/ui/LayoutGroup.h"

namespace Quillmere::Engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 value) { cellSize = value; }
    Vec2 Spacing() const { return spacing; }
    void SetSpacing(Vec2 value) { spacing = value; }
    Constraint GetConstraint() const { return constraint; }
    void SetConstraint(Constraint value, int count = 1) {
        constraint = value;
        constraintCount = count < 1 ? 1 : count;
    }
    int ConstraintCount() const { return constraintCount; }
    // Columns for `childCount` children in an area this wide.
    int Columns(std::size_t childCount, float areaWidth) const;

protected:
    Vec2 Arrange(const std::vector<Node*>& children, Vec2 area, std::vector<Vec2>& offsets) override;

private:
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
};

} // namespace Quillmere::Engine
