#pragma once
// A 2D affine map: the planar part of an element's transform, from its local frame to the screen.

#include "engine/support/Math.h"

#include <cmath>

namespace Quillmere::Engine::Sdl {

struct Affine2D {
    // x' = A*x + C*y + Tx, y' = B*x + D*y + Ty.
    float A = 1, B = 0, C = 0, D = 1, Tx = 0, Ty = 0;

    static Affine2D Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

    Vec2 Apply(Vec2 p) const { return {A * p.x + C * p.y + Tx, B * p.x + D * p.y + Ty}; }
    Vec2 ApplyLinear(Vec2 v) const { return {A * v.x + C * v.y, B * v.x + D * v.y}; }
    // Area scale: how many square target units one square local unit covers.
    float Determinant() const { return A * D - B * C; }
    // The average length one local unit takes in the target frame.
    float UnitLength() const { return std::sqrt(std::fabs(Determinant())); }

    // (this * other)(p) = this(other(p)).
    friend Affine2D operator*(const Affine2D& l, const Affine2D& r) {
        return {l.A * r.A + l.C * r.B, l.B * r.A + l.D * r.B, l.A * r.C + l.C * r.D, l.B * r.C + l.D * r.D,
            l.A * r.Tx + l.C * r.Ty + l.Tx, l.B * r.Tx + l.D * r.Ty + l.Ty};
    }
};

} // namespace Quillmere::Engine::Sdl
