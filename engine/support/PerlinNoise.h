#pragma once
// Two-dimensional gradient noise in 0..1: smooth, repeatable, 0.5 on every integer lattice point.

namespace Quillmere::Engine {

class PerlinNoise {
public:
    static float Sample(float x, float y);
};

} // namespace Quillmere::Engine
