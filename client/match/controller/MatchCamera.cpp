/*
 * Scales the camera's parent node from the stored size, on waking and after each accepted change.
 */
#include "client/match/controller/MatchCamera.h"

#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Quillmere::Match {

void MatchCamera::Awake() {
    ApplyScale();
}

void MatchCamera::SetOrthographicSize(float size) {
    // Zero would divide by zero in ApplyScale; the previous size stays.
    if (size <= 0)
        return;
    orthographicSize = size;
    ApplyScale();
}

void MatchCamera::ApplyScale() {
    Engine::Node* view = GetNode() ? GetNode()->Parent() : nullptr;
    Engine::World* world = GetWorld();
    if (!view || !world)
        return;
    const float height = world->ScreenSize().y > 0 ? world->ScreenSize().y : 1920.0f;
    // At size 10 and height 1920, 1920 / 20 gives 96 per world unit.
    const float unit = height / (2 * orthographicSize);
    view->SetScale({unit, unit, 1});
}

} // namespace Quillmere::Match
