/*
 * Cuts each axis of the rectangle into border, middle and border spans, each paired with its
 * stretch of the texture, then crosses rows with columns into quads of two triangles. Both axes go
 * through the same cutting, after the wanted part is limited to 0..1.
 */
#include "engine/sdl/SliceGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Quillmere::Engine::Sdl {
namespace {

struct Span {
    float From, To;     // rectangle fractions
    float UvFrom, UvTo; // texture fractions
};

// The three spans of one axis, cut to [low, high]; empty spans are left out.
std::vector<Span> Spans(float border, float uvBorder, float low, float high) {
    border = std::isnan(border) ? 0.0f : std::max(border, 0.0f);
    uvBorder = std::isnan(uvBorder) ? 0.0f : std::clamp(uvBorder, 0.0f, 0.5f);
    // Wider borders would overlap. A border of 0.8 with 0.4 of the texture becomes 0.5 with 0.25,
    // and the middle span, now empty, drops out below.
    if (border > 0.5f) {
        uvBorder *= 0.5f / border;
        border = 0.5f;
    }
    const std::array<Span, 3> whole{Span{0, border, 0, uvBorder}, Span{border, 1 - border, uvBorder, 1 - uvBorder},
        Span{1 - border, 1, 1 - uvBorder, 1}};
    std::vector<Span> out;
    for (const Span& span : whole) {
        const float from = std::max(span.From, low), to = std::min(span.To, high);
        // Also keeps a zero length out of the division below.
        if (to - from <= 1e-6f)
            continue;
        const float length = span.To - span.From;
        // A cut edge moves by the same share in the texture: with border 0.25, texture border 0.1
        // and high 0.625, the middle span ends at 0.1 + 0.8 * 0.75 = 0.7.
        auto uv = [&](float at) { return span.UvFrom + (span.UvTo - span.UvFrom) * (at - span.From) / length; };
        out.push_back({from, to, uv(from), uv(to)});
    }
    return out;
}

} // namespace

std::vector<SliceVertex> SliceGeometry::Triangles(Vec2 rectBorder, Vec2 uvBorder, Vec2 min, Vec2 max) {
    std::vector<SliceVertex> out;
    const std::vector<Span> columns = Spans(rectBorder.x, uvBorder.x, std::max(min.x, 0.0f), std::min(max.x, 1.0f));
    const std::vector<Span> rows = Spans(rectBorder.y, uvBorder.y, std::max(min.y, 0.0f), std::min(max.y, 1.0f));
    out.reserve(columns.size() * rows.size() * 6);
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            const SliceVertex a{{column.From, row.From}, {column.UvFrom, row.UvFrom}};
            const SliceVertex b{{column.To, row.From}, {column.UvTo, row.UvFrom}};
            const SliceVertex c{{column.To, row.To}, {column.UvTo, row.UvTo}};
            const SliceVertex d{{column.From, row.To}, {column.UvFrom, row.UvTo}};
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
    return out;
}

} // namespace Quillmere::Engine::Sdl
