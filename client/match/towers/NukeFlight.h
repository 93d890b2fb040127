#pragma once
// The look of the nuke's flight from its pad to the opponent's tower: a short lift-off with a rumble, then a
// curve that bows out to the side of the board, nose along its course, growing as it climbs and shrinking
// as it dives onto the tower. The layout's launch clip places the missile by it every frame.

#include "engine/support/Math.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match {

class NukeFlight {
public:
    // A flight to `target` (in the missile's parent space, the pad at the origin) arriving `arriveSeconds`
    // into a clip of `length` seconds.
    static NukeFlight To(Engine::Vec3 target, float length, float arriveSeconds);

    // The point of the curve at `u` (0 at the pad, 1 at the target).
    Engine::Vec3 PointAt(float u) const;
    // Puts the missile where it is `time` seconds into the clip: position, heading and size.
    void Place(Engine::Node& missile, float time) const;

private:
    Engine::Vec3 target{};
    Engine::Vec3 control{};
    float liftSeconds = 0;
    float arriveSeconds = 0;
};

} // namespace Quillmere::Match
