/*
 * Computes where an element lies on screen by multiplying affine maps from its draw layer down to
 * the element. Of finds the layer by walking up the parents, then applies Child once per node on
 * the way back down; a caller that already holds the parent's map can call Child directly. Nothing
 * is cached, so each call reads the nodes afresh.
 */
#include "engine/sdl/ElementGeometry.h"

#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"

#include <numbers>
#include <vector>

namespace Quillmere::Engine::Sdl {
namespace {

const DrawLayer* LayerOf(const Node& node) { return node.HasRect() ? node.GetComponent<DrawLayer>() : nullptr; }

} // namespace

Affine2D ElementGeometry::LayerToScreen(const DrawLayer& layer) {
    const float k = layer.ScaleFactor();
    return Affine2D::Scaling(k, k);
}

// Scale applies before rotation, position last. Example: a Z turn of 90 with scale (2, 1) sends
// local (1, 0) to (0, 2) plus the position.
Affine2D ElementGeometry::Local(const Node& node) {
    // The node turns Z first, then X, then Y (R = Ry * Rx * Rz). Seen from the front, only the upper-left
    // 2x2 block of R matters: a half turn about Y mirrors an element, a turn about Z rotates it.
    const float k = std::numbers::pi_v<float> / 180.0f;
    const Vec3 e = node.Rotation();
    const float cx = std::cos(e.x * k), sx = std::sin(e.x * k);
    const float cy = std::cos(e.y * k), sy = std::sin(e.y * k);
    const float cz = std::cos(e.z * k), sz = std::sin(e.z * k);
    const float r00 = cy * cz + sy * sx * sz;
    const float r01 = -cy * sz + sy * sx * cz;
    const float r10 = cx * sz;
    const float r11 = cx * cz;
    const Vec3 s = node.Scale();
    const Vec3 p = node.Position();
    return {r00 * s.x, r10 * s.x, r01 * s.y, r11 * s.y, p.x, p.y};
}

// Pivot (0.5, 0.5) and size 200 by 100 give min (-100, -50). A layer's node ignores its pivot and
// starts at zero, matching LayerToScreen, which adds no offset.
void ElementGeometry::Rectangle(const Node& node, Vec2& min, Vec2& size) {
    size = node.RectSize();
    if (!node.HasRect() || LayerOf(node)) {
        min = {};
        return;
    }
    const Vec2 pivot = node.Rect().Pivot;
    min = {-pivot.x * size.x, -pivot.y * size.y};
}

ElementFrame ElementGeometry::Child(const Affine2D& parentToScreen, const Node& node) {
    ElementFrame frame;
    frame.ToScreen = parentToScreen * Local(node);
    Rectangle(node, frame.Min, frame.Size);
    return frame;
}

std::optional<ElementFrame> ElementGeometry::Of(const Node& node) {
    if (!node.HasRect())
        return std::nullopt;
    std::vector<const Node*> chain;
    const DrawLayer* layer = nullptr;
    // The search starts at the node itself, so a layer's own node leaves the chain empty and gets
    // the layer's frame. The nearest layer ends the walk.
    for (const Node* n = &node; n; n = n->Parent()) {
        if ((layer = LayerOf(*n)))
            break;
        chain.push_back(n);
    }
    if (!layer)
        return std::nullopt;
    ElementFrame frame;
    frame.ToScreen = LayerToScreen(*layer);
    Rectangle(*layer->GetNode(), frame.Min, frame.Size);
    // The chain was gathered child first, so it is read backwards: each map needs its parent's
    // finished one.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        frame = Child(frame.ToScreen, **it);
    return frame;
}

} // namespace Quillmere::Engine::Sdl
