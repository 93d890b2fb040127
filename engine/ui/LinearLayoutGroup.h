#pragma once
// Children one after another along a row (horizontal) or a column (vertical, top to bottom), each keeping
// its own size unless the layout is told to set the cross-axis size.

#include "engine/ui/LayoutGroup.h"

namespace Quillmere::Engine {

class LinearLayoutGroup : public LayoutGroup {
public:
    enum class Axis { Horizontal, Vertical };

    LinearLayoutGroup() = default;
    explicit LinearLayoutGroup(Axis axis) : axis(axis) {}

    Axis GetAxis() const { return axis; }
    void SetAxis(Axis value) { axis = value; }
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { spacing = value; }
    // Children stretched across the layout (height of a row, width of a column).
    bool ControlCrossSize() const { return controlCrossSize; }
    void SetControlCrossSize(bool value) { controlCrossSize = value; }
    bool ReverseArrangement() const { return reverse; }
    void SetReverseArrangement(bool value) { reverse = value; }

protected:
    Vec2 Arrange(const std::vector<Node*>& children, Vec2 area, std::vector<Vec2>& offsets) override;

private:
    Axis axis = Axis::Horizontal;
    float spacing = 0;
    bool controlCrossSize = false;
    bool reverse = false;
};

} // namespace Quillmere::Engine
