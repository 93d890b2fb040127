#include "client/menu/common/ListContent.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace Quillmere::Menu {

float ListContent::ContentHeight() const {
    int shown = 0;
    for (const auto& child : GetNode()->Children())
        if (child->ActiveSelf() && child->HasRect())
            ++shown;
    const int rows = (shown + columns - 1) / columns;
    return rows == 0 ? 0 : rows * entrySize.y + (rows - 1) * spacing + 2 * padding;
}

void ListContent::Update(float) {
    Engine::RectTransform& rect = GetNode()->Rect();
    // The content is anchored across its viewport's width; only its own height grows.
    rect.SizeDelta.y = std::max(ContentHeight(), 0.0f);
}

} // namespace Quillmere::Menu
