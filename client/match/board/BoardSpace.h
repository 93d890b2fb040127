#pragma once
// Board pieces move in their parent's space, which is the board's world units (the match camera maps them
// to the screen). Distances, jump heights and path spreads are given in those units, so targets found
// elsewhere in the tree are first brought into the mover's parent space.

#include "engine/scene/Node.h"

namespace Quillmere::Match::BoardSpace {

// `world` (a point in screen layout units) in the space `node`'s local position lives in.
inline Engine::Vec3 InParentOf(const Engine::Node& node, Engine::Vec3 world) {
    return node.Parent() ? node.Parent()->InverseTransformPoint(world) : world;
}

// Where `target` stands, in the space of `mover`'s local position.
inline Engine::Vec3 PositionOf(const Engine::Node& target, const Engine::Node& mover) {
    return InParentOf(mover, target.WorldPosition());
}

} // namespace Quillmere::Match::BoardSpace
