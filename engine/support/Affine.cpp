/*
 * Builds and combines affine maps that act on column vectors: the matrix m is applied first, then
 * t is added. Of takes its matrix from Rotation, the product operator carries the right map's
 * translation through Apply, and Inverse uses Apply again to undo the offset.
 */
#include "engine/support/Affine.h"

#include <cmath>
#include <numbers>

namespace Quillmere::Engine {

Affine Affine::Of(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    Affine r = Rotation(eulerDegrees);
    // Scaling columns rather than rows puts the scale on the right of the matrix, so a point is
    // stretched along its own axes before it turns.
    for (int i = 0; i < 3; ++i) {
        r.m[i][0] *= scale.x;
        r.m[i][1] *= scale.y;
        r.m[i][2] *= scale.z;
    }
    r.t = position;
    return r;
}

Affine Affine::Rotation(Vec3 euler) {
    const float k = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(euler.x * k), sx = std::sin(euler.x * k);
    const float cy = std::cos(euler.y * k), sy = std::sin(euler.y * k);
    const float cz = std::cos(euler.z * k), sz = std::sin(euler.z * k);
    Affine rx, ry, rz;
    rx.m[1][1] = cx; rx.m[1][2] = -sx; rx.m[2][1] = sx; rx.m[2][2] = cx;
    ry.m[0][0] = cy; ry.m[0][2] = sy; ry.m[2][0] = -sy; ry.m[2][2] = cy;
    rz.m[0][0] = cz; rz.m[0][1] = -sz; rz.m[1][0] = sz; rz.m[1][1] = cz;
    // A turn of 90 degrees about y takes (0, 0, 1) to about (1, 0, 0).
    return ry * rx * rz;
}

Vec3 Affine::Apply(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
        m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    r.t = Apply(o.t);
    return r;
}

Affine Affine::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
                h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    Affine r;
    // The determinant shrinks with the product of the scales: a uniform scale of 0.00005 gives
    // about 1.25e-13 and takes this branch, where r keeps its identity matrix.
    if (std::fabs(det) < 1e-12f) {
        r.t = Vec3{} - t;
        return r;
    }
    const float inv = 1.0f / det;
    // The transposed cofactors of the matrix, each divided by the determinant.
    r.m[0][0] = (e * i - f * h) * inv;
    r.m[0][1] = (c * h - b * i) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = (f * g - d * i) * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = (c * d - a * f) * inv;
    r.m[2][0] = (d * h - e * g) * inv;
    r.m[2][1] = (b * g - a * h) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    // The translation is undone after the linear part is: -(M^-1 t).
    r.t = Vec3{} - r.Apply(t);
    return r;
}

} // namespace Quillmere::Engine
