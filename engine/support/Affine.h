#pragma once
// A 3x3 linear part and a translation: enough for a node's position, Euler rotation and scale, and for
// chaining them from a node up to the scene's root.

#include "engine/support/Math.h"

namespace Quillmere::Engine {

struct Affine {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t{};

    // Scale first, then the rotation (degrees, applied Z, then X, then Y), then the translation.
    static Affine Of(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
    static Affine Rotation(Vec3 eulerDegrees);

    Vec3 Apply(Vec3 p) const;
    // This after `other`: (a * b).Apply(p) == a.Apply(b.Apply(p)).
    Affine operator*(const Affine& other) const;
    // A map without an inverse (a zero scale) undoes its translation only.
    Affine Inverse() const;
};

} // namespace Quillmere::Engine
