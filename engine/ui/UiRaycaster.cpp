/*
 * Finds the elements under a screen point and the screen bounds of a single element. RaycastAll
 * goes through the layers from the lowest sorting order up and walks each tree parent first, so
 * hits gather back to front and one reversal puts the front-most first. Each frame is derived from
 * its parent's on the way down.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/scene/DrawLayer.h"
#include "engine/scene/World.h"
#include "engine/ui/ElementGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <algorithm>

namespace Quillmere::Engine {
namespace {

// One suitable component is enough. Inactive ones are skipped, so a node whose graphics and
// handlers are all disabled is no candidate.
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

// Walks the layer's tree as the renderer draws it, so each element's frame comes from its parent's.
void Collect(const Node& node, const ElementFrame& frame, bool isLayerRoot, Vec2 point, std::vector<Node*>& hits) {
    // Leaves out the whole subtree, not just this node.
    if (!node.IsLive())
        return;
    // The layer's root is not reported itself, though its descendants can be. A node that misses
    // the point does not end the walk, since a child may reach outside its parent.
    if (node.HasRect() && !isLayerRoot && IsCandidate(node) && frame.Shows(point) && frame.Contains(point))
        hits.push_back(const_cast<Node*>(&node));
    // Nothing inside a viewport shows, nor is hit, away from it.
    if (frame.ChildClip && !frame.ChildClip->Contains(point))
        return;
    for (auto& child : node.Children()) {
        if (child->HasRect() && child->GetComponent<DrawLayer>())
            continue; // a nested layer is ordered on its own
        Collect(*child, ElementGeometry::Child(frame, *child), false, point, hits);
    }
}

} // namespace

std::optional<ScreenRect> UiRaycaster::ScreenRectOf(const Node& node) {
    auto frame = ElementGeometry::Of(node);
    if (!frame)
        return std::nullopt;
    return frame->Bounds();
}

std::optional<ScreenRect> UiRaycaster::VisibleRectOf(const Node& node) {
    auto frame = ElementGeometry::Of(node);
    if (!frame)
        return std::nullopt;
    return frame->VisibleBounds();
}

std::vector<Node*> UiRaycaster::RaycastAll(World& world, Vec2 screenPoint) {
    std::vector<DrawLayer*> layers = world.DrawLayers();
    // The sort is stable, so layers of equal order keep the world's sequence; after the reversal
    // below, the later of them comes out in front.
    std::stable_sort(layers.begin(), layers.end(),
        [](const DrawLayer* a, const DrawLayer* b) { return a->SortingOrder() < b->SortingOrder(); });
    std::vector<Node*> hits;
    for (const DrawLayer* layer : layers)
        Collect(*layer->GetNode(), ElementGeometry::OfLayer(*layer), true, screenPoint, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Node* UiRaycaster::Raycast(World& world, Vec2 screenPoint) {
    auto hits = RaycastAll(world, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace Quillmere::Engine
