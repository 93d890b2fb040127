#include "engine/ui/UiRaycaster.h"

#include "engine/scene/DrawLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace Quillmere::Engine {
namespace {

bool IsCandidate(const Node& node) {
    for (auto& component : node.Components()) {
        if (!component->IsActiveAndEnabled())
            continue;
        if (auto* graphic = dynamic_cast<const Graphic*>(component.get()); graphic && graphic->RaycastTarget())
            return true;
        if (dynamic_cast<const PointerHandler*>(component.get()))
            return true;
    }
    return false;
}

void Collect(const Node& node, const DrawLayer& layer, Vec2 point, std::vector<Node*>& hits) {
    if (!node.IsLive())
        return;
    if (&node != layer.GetNode() && node.GetComponent<DrawLayer>())
        return; // a nested layer is ordered on its own
    if (node.HasRect() && &node != layer.GetNode() && IsCandidate(node)) {
        if (auto rect = UiRaycaster::ScreenRectOf(node); rect && rect->Contains(point))
            hits.push_back(const_cast<Node*>(&node));
    }
    for (auto& child : node.Children())
        Collect(*child, layer, point, hits);
}

} // namespace

std::optional<ScreenRect> UiRaycaster::ScreenRectOf(const Node& node) {
    if (!node.HasRect())
        return std::nullopt;
    const DrawLayer* layer = nullptr;
    for (const Node* n = &node; n; n = n->Parent())
        if (n->HasRect() && (layer = n->GetComponent<DrawLayer>()))
            break;
    if (!layer)
        return std::nullopt;
    if (layer->GetNode() == &node) {
        const Vec2 size = layer->LayerSize();
        return ScreenRect{{0, 0}, {size.x * layer->ScaleFactor(), size.y * layer->ScaleFactor()}};
    }
    const Vec2 size = node.RectSize();
    const Vec2 pivot = node.Rect().Pivot;
    Vec2 min{-pivot.x * size.x, -pivot.y * size.y};
    Vec2 max{min.x + size.x, min.y + size.y};
    // Up the chain to the layer: each node's frame sits at its position, scaled by its scale.
    for (const Node* n = &node; n && n != layer->GetNode(); n = n->Parent()) {
        const Vec3 p = n->Position();
        const Vec3 s = n->Scale();
        min = {p.x + s.x * min.x, p.y + s.y * min.y};
        max = {p.x + s.x * max.x, p.y + s.y * max.y};
        if (!n->Parent() || !n->Parent()->HasRect())
            break;
    }
    const float k = layer->ScaleFactor();
    ScreenRect result{{std::min(min.x, max.x) * k, std::min(min.y, max.y) * k},
        {std::max(min.x, max.x) * k, std::max(min.y, max.y) * k}};
    return result;
}

std::vector<Node*> UiRaycaster::RaycastAll(World& world, Vec2 screenPoint) {
    std::vector<DrawLayer*> layers = world.DrawLayers();
    std::stable_sort(layers.begin(), layers.end(),
        [](const DrawLayer* a, const DrawLayer* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::vector<Node*> hits;
    for (const DrawLayer* layer : layers)
        Collect(*layer->GetNode(), *layer, screenPoint, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Node* UiRaycaster::Raycast(World& world, Vec2 screenPoint) {
    auto hits = RaycastAll(world, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace Quillmere::Engine
