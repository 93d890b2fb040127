/*
 * Sizes a layer from the screen and keeps it registered with its world between OnEnable and
 * OnDisable.
 */
#include "engine/scene/DrawLayer.h"

#include "engine/scene/World.h"

namespace Quillmere::Engine {

Vec2 DrawLayer::LayerSize() const {
    World* world = GetWorld() ? GetWorld() : World::Current();
    // Without a world, a scale factor of 2 gives 540 by 960.
    const Vec2 screen = world ? world->ScreenSize() : Vec2{1080, 1920};
    return {screen.x / scaleFactor, screen.y / scaleFactor};
}

void DrawLayer::Attached() { GetNode()->Rect(); }

void DrawLayer::OnEnable() { GetWorld()->RegisterDrawLayer(this); }

void DrawLayer::OnDisable() { GetWorld()->UnregisterDrawLayer(this); }

} // namespace Quillmere::Engine
