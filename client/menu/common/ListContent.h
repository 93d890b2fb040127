#pragma once
// Keeps a scrolling list's content as long as its shown entries need, so that the scroll view knows how far
// the list can move: rows of a column, or rows of a grid of `Columns` cells. Entries are placed by the layout
// group on the same node; this only sizes the node along the scrolling axis.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

namespace Quillmere::Menu {

class ListContent : public Engine::Component {
public:
    ListContent() = default;
    // `padding`: the layout group's space before the first row and after the last.
    ListContent(Engine::Vec2 entrySize, float spacing, int columns = 1, float padding = -1)
        : entrySize(entrySize), spacing(spacing), padding(padding < 0 ? spacing : padding),
          columns(columns < 1 ? 1 : columns) {}

    // The height the shown entries take.
    float ContentHeight() const;
    void Update(float dt) override;

private:
    Engine::Vec2 entrySize{};
    float spacing = 0;
    float padding = 0;
    int columns = 1;
};

} // namespace Quillmere::Menu
