#pragma once
// Children in a grid of equal cells, filled row by row from a start corner (the top-left unless set), the
// first child in that corner.

#include "engine/ui/LayoutGroup.h"

namespace Quillmere::Engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };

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
    // Where the first child sits: a right corner fills each row right to left, a lower corner fills the rows
    // from the bottom up.
    Corner StartCorner() const { return startCorner; }
    void SetStartCorner(Corner value) { startCorner = value; }
    // Columns for `childCount` children in an area this wide.
    int Columns(std::size_t childCount, float areaWidth) const;

protected:
    Vec2 Arrange(const std::vector<Node*>& children, Vec2 area, std::vector<Vec2>& offsets) override;

private:
    Vec2 cellSize{100, 100};
    Vec2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
    Corner startCorner = Corner::UpperLeft;
};

} // namespace Quillmere::Engine
