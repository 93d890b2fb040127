/*
 * Runs one shot from launch to removal. Launch places the node and starts a linear tween whose
 * progress goes to Show; completion marks the shot landed and destroys the node. The node travels
 * in a straight line, while rise, growth and spin go to the picture alone.
 */
#include "client/match/towers/Projectile.h"

#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"

#include <cmath>
#include <numbers>

namespace Quillmere::Match {

void Projectile::Launch(Engine::Vec3 from, Engine::Vec3 to, float delay, float seconds) {
    start = from;
    end = to;
    landed = false;
    Engine::Node* node = GetNode();
    node->SetPosition(from);
    // Hidden in the thrower's hand until it leaves.
    node->SetScale(delay > 0 ? Engine::Vec3{0, 0, 1} : Engine::Vec3::One());
    // The tween callbacks look the component up through a handle, so steps that come after it is
    // gone do nothing.
    const Engine::Handle<Engine::Component> self = GetHandle();
    Engine::Tween::Value(0, 1, seconds, [self](float progress) {
        if (auto* projectile = static_cast<Projectile*>(self.Get()))
            projectile->Show(progress);
    })
        .SetEase(Engine::Ease::Linear)
        .SetDelay(delay)
        .SetLink(*node)
        .OnComplete([self] {
            if (auto* projectile = static_cast<Projectile*>(self.Get())) {
                projectile->landed = true;
                Engine::Node::Destroy(projectile->GetNode());
            }
        });
}

void Projectile::Show(float progress) {
    Engine::Node* node = GetNode();
    node->SetScale(Engine::Vec3::One());
    node->SetPosition(Engine::Lerp(start, end, progress));
    // Zero at both ends and 1 half way: with growth 0.4 the picture peaks at scale 1.4 while the
    // shadow shrinks to 0.6.
    const float arc = std::sin(std::numbers::pi_v<float> * progress);
    if (picture) {
        const float scale = 1 + growth * arc;
        picture->SetPosition({0, height * arc, 0});
        picture->SetScale({scale, scale, 1});
        picture->SetRotation({0, 0, -360 * spin * progress});
    }
    if (shadow) {
        // The higher the shot, the smaller and fainter its shadow.
        const float scale = 1 - 0.4f * arc;
        shadow->SetScale({scale, scale, 1});
    }
}

} // namespace Quillmere::Match
