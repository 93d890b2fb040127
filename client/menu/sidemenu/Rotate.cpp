/*
 * Adds to the node's starting rotation by frame time, so the speed does not depend on the frame
 * rate.
 */
#include "client/menu/sidemenu/Rotate.h"

#include "engine/scene/Node.h"

namespace Quillmere::Menu {

void Rotate::Awake() {
    angles = GetNode()->Rotation();
}

void Rotate::Update(float dt) {
    angles.y += DegreesPerSecond * dt;
    GetNode()->SetRotation(angles);
}

} // namespace Quillmere::Menu
