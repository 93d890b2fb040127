#pragma once
// The hidden effect templates a tower copies when it fires and is hit: bursts of flame, smoke and sparks
// behind a swelling flash, and the projectile seen crossing the board.

#include "client/ui/Theme.h"
#include "engine/support/Math.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match::TowerEffects {

// How big a burst is and what it does: about `Size` world units across, `Particles` flames and sparks (and
// two thirds as many puffs of smoke), shaking the camera by `Stress`.
struct Burst {
    float Size;
    Engine::Color Color;
    float Stress;
    int Particles;
};

// The cannon's flash at the turret is small and does not shake; hits are bigger the heavier the ammunition.
inline constexpr Burst Muzzle{0.5f, Ui::Theme::Muzzle, 0, 5};
inline constexpr Burst CannonHit{0.9f, Ui::Theme::Explosion, 0.25f, 8};
inline constexpr Burst GrenadeHit{1.3f, Ui::Theme::Explosion, 0.4f, 10};
inline constexpr Burst NukeHit{2.2f, Ui::Theme::Explosion, 0.6f, 14};

// A hidden burst template named `name` under `parent`; it plays its burst whenever a copy is shown.
Engine::Node* BuildBurst(Engine::Node& parent, const char* name, const Burst& burst);
// A hidden cannon-ball template named `name` under `parent`: the ball over its shadow, flying flat and fast.
Engine::Node* BuildCannonBall(Engine::Node& parent, const char* name);

} // namespace Quillmere::Match::TowerEffects
