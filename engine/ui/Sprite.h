#pragma once
// A picture known by name; the backend turns the name into a texture.

#include "engine/support/Math.h"

#include <memory>
#include <string>

namespace Quillmere::Engine {

struct Sprite {
    std::string Name;
    // Natural size in pixels; zero when unknown.
    Vec2 Size{};
};

using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef MakeSprite(std::string name, Vec2 size = {}) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), size});
}

} // namespace Quillmere::Engine
