#pragma once
// The root of a set of interface elements drawn together: it fills the screen (divided by ScaleFactor)
// and orders itself against other layers by SortingOrder (higher is drawn in front and is hit first).

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

namespace Quillmere::Engine {

class DrawLayer : public Component {
public:
    DrawLayer() = default;
    explicit DrawLayer(int sortingOrder) : sortingOrder(sortingOrder) {}
    DrawLayer(const DrawLayer& other) : Component(other), sortingOrder(other.sortingOrder), scaleFactor(other.scaleFactor) {}

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    // Screen pixels per layout pixel.
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float factor) { scaleFactor = factor > 0 ? factor : 1; }
    // The layer's size in layout pixels.
    Vec2 LayerSize() const;

    void Attached() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder = 0;
    float scaleFactor = 1;
};

} // namespace Quillmere::Engine
