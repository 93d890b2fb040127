#pragma once
// The animator states of a tower and of its commander: the cannon's kick, a hit, the fall, and the
// commander's throw, shot, hit and fall from the tower. Distances are shares of the piece's size, so the
// motion keeps its look at whatever size the layout gives the tower.

#include "engine/support/Math.h"

namespace Quillmere::Engine {
class Animator;
class Image;
} // namespace Quillmere::Engine

namespace Quillmere::Match::TowerClips {

// The tower's picture and how it looks standing and fallen.
struct Piece {
    Engine::Image* Picture = nullptr;
    const char* Standing = nullptr;
    const char* Fallen = nullptr;
    // The picture's height in world units; every distance the clips move it is a share of it.
    float Height = 0;
    // +1 for the local tower (recoiling down the screen), -1 for the opponent's.
    float Away = 1;
};

// "CanonShot", "GettingDamage" and "Destruction" on the tower's animator.
void AddTowerStates(Engine::Animator& anim, const Piece& tower);
// "GrenadeThrow", "Commander_Shot", "Commander_Hit" and "Commander_Tower_Destruction" on the commander's
// animator; `tower` is the piece it stands on (its recoil moves the commander too).
void AddCommanderStates(Engine::Animator& anim, const Piece& commander, const Piece& tower);

} // namespace Quillmere::Match::TowerClips
