#include "engine/sdl/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmere::Engine::Sdl {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float Degrees = Pi / 180.0f;

// Where a ray from `centre` (inside or on the unit square) at `angle` leaves the square.
Vec2 ExitPoint(Vec2 centre, float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1 - centre.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -centre.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - centre.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -centre.y / dy);
    return {std::clamp(centre.x + dx * t, 0.0f, 1.0f), std::clamp(centre.y + dy * t, 0.0f, 1.0f)};
}

// A fan around `centre` sweeping `sweep` radians from `start`, counter-clockwise for a positive sweep.
std::vector<Vec2> Fan(Vec2 centre, float start, float sweep) {
    std::vector<float> offsets{0, std::fabs(sweep)};
    // The square's corners bend the outline; every corner the sweep passes becomes a point of the fan.
    const Vec2 corners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 corner : corners) {
        const float dx = corner.x - centre.x, dy = corner.y - centre.y;
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f)
            continue;
        float offset = (std::atan2(dy, dx) - start) * (sweep < 0 ? -1.0f : 1.0f);
        offset = std::fmod(offset, 2 * Pi);
        if (offset < 0)
            offset += 2 * Pi;
        if (offset > 1e-5f && offset < std::fabs(sweep) - 1e-5f)
            offsets.push_back(offset);
    }
    std::sort(offsets.begin(), offsets.end());
    std::vector<Vec2> triangles;
    const float direction = sweep < 0 ? -1.0f : 1.0f;
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        triangles.push_back(centre);
        triangles.push_back(ExitPoint(centre, start + direction * offsets[i]));
        triangles.push_back(ExitPoint(centre, start + direction * offsets[i + 1]));
    }
    return triangles;
}

} // namespace

std::vector<Vec2> FillGeometry::Quad(Vec2 min, Vec2 max) {
    return {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, min.y}, {max.x, max.y}, {min.x, max.y}};
}

std::vector<Vec2> FillGeometry::Triangles(const Image& image) {
    return Triangles(image.Type(), image.GetFillMethod(), image.FillOrigin(), image.FillClockwise(), image.FillAmount());
}

std::vector<Vec2> FillGeometry::Triangles(Image::ImageType type, Image::FillMethod method, int origin, bool clockwise,
    float amount) {
    if (type != Image::ImageType::Filled)
        return Quad();
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0)
        return {};
    // Clockwise on screen is a negative angle in a frame whose y grows upward.
    const float turn = clockwise ? -1.0f : 1.0f;
    switch (method) {
    case Image::FillMethod::Horizontal:
        return origin == 1 ? Quad({1 - amount, 0}, {1, 1}) : Quad({0, 0}, {amount, 1});
    case Image::FillMethod::Vertical:
        return origin == 1 ? Quad({0, 1 - amount}, {1, 1}) : Quad({0, 0}, {1, amount});
    case Image::FillMethod::Radial90: {
        // Origins: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. The sweep runs between the two
        // edges that meet at the corner, starting from the one that a clockwise turn leaves first.
        static const Vec2 centres[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float clockwiseStarts[] = {90, 0, 270, 180};
        const int o = std::clamp(origin, 0, 3);
        const float start = (clockwise ? clockwiseStarts[o] : clockwiseStarts[o] - 90) * Degrees;
        return amount >= 1 ? Quad() : Fan(centres[o], start, turn * amount * 90 * Degrees);
    }
    case Image::FillMethod::Radial180: {
        // Origins: 0 bottom, 1 left, 2 top, 3 right; the centre is the middle of that edge.
        static const Vec2 centres[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float clockwiseStarts[] = {180, 90, 0, 270};
        const int o = std::clamp(origin, 0, 3);
        const float start = (clockwise ? clockwiseStarts[o] : clockwiseStarts[o] - 180) * Degrees;
        return Fan(centres[o], start, turn * amount * 180 * Degrees);
    }
    case Image::FillMethod::Radial360: {
        // Origins: 0 bottom, 1 right, 2 top, 3 left: the direction the sweep starts from.
        static const float starts[] = {270, 0, 90, 180};
        const int o = std::clamp(origin, 0, 3);
        return amount >= 1 ? Quad() : Fan({0.5f, 0.5f}, starts[o] * Degrees, turn * amount * 360 * Degrees);
    }
    }
    return Quad();
}

} // namespace Quillmere::Engine::Sdl
