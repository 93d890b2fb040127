#pragma once
// A shot seen in flight: a cannon ball that crosses the board from the shooter's turret to the
// target's, arcing up over its shadow (the picture rises and grows towards the middle of the flight and
// comes down onto the target) and spinning as it goes. Made from a template at the moment of the shot; it
// hides until it leaves the hand and is destroyed when it lands. It only shows the flight: the hit itself
// comes when the match controller plays it.

#include "engine/scene/Component.h"
#include "engine/support/Math.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match {

class Projectile : public Engine::Component {
public:
    // Set on the template by the layout.
    Engine::Node* picture = nullptr;
    Engine::Node* shadow = nullptr;
    // Highest rise of the picture over its shadow (world units) and growth at the top of the arc.
    float height = 1;
    float growth = 0.4f;
    // Turns of the picture per second.
    float spin = 1;

    // From `from` to `to` (both in the parent's space), leaving after `delay` seconds and landing `seconds`
    // after that.
    void Launch(Engine::Vec3 from, Engine::Vec3 to, float delay, float seconds);

    bool HasLanded() const { return landed; }
    static constexpr auto ReferenceFields() { return Engine::References<&Projectile::picture, &Projectile::shadow>{}; }

private:
    void Show(float progress);

    Engine::Vec3 start{}, end{};
    bool landed = false;
};

} // namespace Quillmere::Match
