#include "engine/ui/ElementGeometry.h"

#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quillmere::Engine {
namespace {

const DrawLayer* LayerOf(const Node& node) { return node.HasRect() ? node.GetComponent<DrawLayer>() : nullptr; }

// The clip its children get: the element's own one, narrowed to its bounds when it is a viewport.
std::optional<ScreenRect> ChildClipOf(const ElementFrame& frame, const Node& node) {
    if (!node.HasRect() || !ElementGeometry::IsViewport(node))
        return frame.Clip;
    // NOTE: a turned viewport clips to its axis-aligned bounds, as the window's clip rectangle does.
    const ScreenRect bounds = frame.Bounds();
    return frame.Clip ? frame.Clip->Intersect(bounds) : bounds;
}

} // namespace

Vec2 ElementFrame::Point(Vec2 fraction) const {
    const Vec3 p = ToScreen.Apply({Min.x + fraction.x * Size.x, Min.y + fraction.y * Size.y, 0});
    return {p.x, p.y};
}

ScreenRect ElementFrame::Bounds() const {
    const Vec2 corners[] = {Point({0, 0}), Point({1, 0}), Point({1, 1}), Point({0, 1})};
    ScreenRect r{corners[0], corners[0]};
    for (Vec2 c : corners) {
        r.Min = {std::min(r.Min.x, c.x), std::min(r.Min.y, c.y)};
        r.Max = {std::max(r.Max.x, c.x), std::max(r.Max.y, c.y)};
    }
    return r;
}

ScreenRect ElementFrame::VisibleBounds() const { return Clip ? Bounds().Intersect(*Clip) : Bounds(); }

bool ElementFrame::Contains(Vec2 screenPoint) const {
    // Seen from the front only the planar part of the map matters: undo it to find the point in the
    // element's own frame, then compare with the rectangle there.
    const float a = ToScreen.m[0][0], c = ToScreen.m[0][1];
    const float b = ToScreen.m[1][0], d = ToScreen.m[1][1];
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-9f)
        return false;
    const float x = screenPoint.x - ToScreen.t.x, y = screenPoint.y - ToScreen.t.y;
    const float lx = (d * x - c * y) / det;
    const float ly = (a * y - b * x) / det;
    const float x0 = std::min(Min.x, Min.x + Size.x), x1 = std::max(Min.x, Min.x + Size.x);
    const float y0 = std::min(Min.y, Min.y + Size.y), y1 = std::max(Min.y, Min.y + Size.y);
    // A little slack, so that a point on an edge computed through the map is still inside.
    const float e = 1e-4f * std::max({1.0f, std::fabs(x1 - x0), std::fabs(y1 - y0)});
    return lx >= x0 - e && lx <= x1 + e && ly >= y0 - e && ly <= y1 + e;
}

float ElementFrame::UnitLength() const {
    const float det = ToScreen.m[0][0] * ToScreen.m[1][1] - ToScreen.m[0][1] * ToScreen.m[1][0];
    return std::sqrt(std::fabs(det));
}

ElementFrame ElementGeometry::OfLayer(const DrawLayer& layer) {
    const float k = layer.ScaleFactor();
    const Node& node = *layer.GetNode();
    ElementFrame frame;
    frame.ToScreen = Affine::Of({}, {}, {k, k, 1});
    frame.Min = node.RectMin();
    frame.Size = node.RectSize();
    frame.ChildClip = ChildClipOf(frame, node);
    return frame;
}

ElementFrame ElementGeometry::Child(const ElementFrame& parent, const Node& node) {
    ElementFrame frame;
    frame.ToScreen = parent.ToScreen * Affine::Of(node.Position(), node.Rotation(), node.Scale());
    frame.Min = node.RectMin();
    frame.Size = node.RectSize();
    frame.Clip = parent.ChildClip;
    frame.ChildClip = ChildClipOf(frame, node);
    return frame;
}

std::optional<ElementFrame> ElementGeometry::Of(const Node& node) {
    if (!node.HasRect())
        return std::nullopt;
    std::vector<const Node*> chain;
    const DrawLayer* layer = nullptr;
    for (const Node* n = &node; n; n = n->Parent()) {
        if ((layer = LayerOf(*n)))
            break;
        chain.push_back(n);
    }
    if (!layer)
        return std::nullopt;
    ElementFrame frame = OfLayer(*layer);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        frame = Child(frame, **it);
    return frame;
}

bool ElementGeometry::IsViewport(const Node& node) {
    auto clipsWith = [&](const Node* owner) {
        if (!owner)
            return false;
        const auto* scroll = owner->GetComponent<ScrollView>();
        return scroll && scroll->IsActiveAndEnabled() && scroll->Viewport() == &node;
    };
    return clipsWith(&node) || clipsWith(node.Parent());
}

} // namespace Quillmere::Engine
