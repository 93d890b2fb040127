#include "engine/ui/ScrollView.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace Quillmere::Engine {
namespace {

// The rectangle's lower-left corner in its parent's frame.
Vec2 LowerLeft(const Node& node) {
    const Vec3 p = node.Position();
    const Vec2 min = node.RectMin();
    return {p.x + min.x, p.y + min.y};
}

} // namespace

// The event is left out of the list, so a copy starts with a fresh one. The node pointers still
// name the original's nodes until OnInstantiated maps them.
ScrollView::ScrollView(const ScrollView& other)
    : Component(other), content(other.content), viewport(other.viewport), horizontal(other.horizontal),
      vertical(other.vertical) {}

Node* ScrollView::Viewport() const { return viewport ? viewport : GetNode(); }

Vec2 ScrollView::Hidden() const {
    if (!content)
        return {};
    const Vec2 c = content->RectSize();
    const Vec2 v = Viewport()->RectSize();
    return {std::max(0.0f, c.x - v.x), std::max(0.0f, c.y - v.y)};
}

Vec2 ScrollView::ContentOffset() const {
    // The content sits in the viewport's frame when it is the viewport's child; otherwise both are taken
    // in their common parent's frame.
    const Node* view = Viewport();
    Vec2 contentCorner = LowerLeft(*content);
    if (content->Parent() == view) {
        const Vec2 viewMin = view->RectMin();
        return {contentCorner.x - viewMin.x, contentCorner.y - viewMin.y};
    }
    const Vec2 viewCorner = LowerLeft(*view);
    return {contentCorner.x - viewCorner.x, contentCorner.y - viewCorner.y};
}

Vec2 ScrollView::NormalizedPosition() const {
    if (!content)
        return {};
    const Vec2 hidden = Hidden();
    const Vec2 offset = ContentOffset();
    // With content 300 wide in a viewport of 100, 200 is hidden and an offset of -50 gives 0.25.
    // An axis with nothing hidden reports 0 instead of dividing by zero.
    return {hidden.x > 0 ? std::clamp(-offset.x / hidden.x, 0.0f, 1.0f) : 0.0f,
        hidden.y > 0 ? std::clamp(-offset.y / hidden.y, 0.0f, 1.0f) : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    if (!content)
        return;
    // An axis with nothing hidden has nothing to scroll: its content stays where the layout put it.
    const Vec2 hidden = Hidden();
    const Vec2 offset = ContentOffset();
    const Vec2 target{hidden.x > 0 ? -std::clamp(position.x, 0.0f, 1.0f) * hidden.x : offset.x,
                      hidden.y > 0 ? -std::clamp(position.y, 0.0f, 1.0f) * hidden.y : offset.y};
    MoveContentBy({target.x - offset.x, target.y - offset.y});
}

void ScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }

void ScrollView::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }

Vec2 ScrollView::ContentPosition() const { return content ? content->Rect().AnchoredPosition : Vec2{}; }

// Applied as given, without the clamping to the edges that drags and normalized positions get.
void ScrollView::SetContentPosition(Vec2 position) {
    if (!content)
        return;
    const Vec2 current = content->Rect().AnchoredPosition;
    MoveContentBy({position.x - current.x, position.y - current.y});
}

void ScrollView::MoveContentBy(Vec2 delta) {
    // A zero delta raises no event, so setting the current content position again is silent.
    if (!content || (delta.x == 0 && delta.y == 0))
        return;
    content->Rect().AnchoredPosition = content->Rect().AnchoredPosition + delta;
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollView::OnDrag(const PointerEventData& data) {
    if (!content)
        return;
    // Dragging never carries the content past its edges; an axis that is off, or has nothing hidden, stays.
    const Vec2 hidden = Hidden();
    const Vec2 offset = ContentOffset();
    const auto along = [](bool scrolls, float hiddenLength, float moved, float at) {
        return scrolls && hiddenLength > 0 ? std::clamp(at + moved, -hiddenLength, 0.0f) - at : 0.0f;
    };
    MoveContentBy({along(horizontal, hidden.x, data.Delta.x, offset.x),
                   along(vertical, hidden.y, data.Delta.y, offset.y)});
}

} // namespace Quillmere::Engine
