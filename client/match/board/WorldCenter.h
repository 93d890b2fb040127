#pragma once
// Scenery: a marker that keeps itself at the world's origin every frame.

#include "engine/scene/Component.h"

namespace Quillmere::Match {

class WorldCenter : public Engine::Component {
public:
    void Update(float dt) override;
};

} // namespace Quillmere::Match
