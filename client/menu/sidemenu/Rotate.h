#pragma once
// Turns its element continuously about the vertical axis, 100 degrees a second.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

namespace Quillmere::Menu {

class Rotate : public Engine::Component {
public:
    static constexpr float DegreesPerSecond = 100;

    void Awake() override;
    void Update(float dt) override;

private:
    Engine::Vec3 angles{};
};

} // namespace Quillmere::Menu
