#pragma once
// Sprites made from downloaded pictures. The renderer knows sprites by name only, so the pixels of each
// are kept here under its name for as long as some element still holds the sprite.

#include "engine/ui/Sprite.h"
#include "platform/picture/Picture.h"

#include <memory>
#include <string>
#include <string_view>

namespace Quillmere::Services {

class RemoteSprites {
public:
    // Every sprite made here has a name that starts with this text.
    static constexpr std::string_view NamePrefix = "ImageAssetManager/";

    // A new sprite of the picture's size. Each call gives a new name, so a renderer that keeps textures
    // by name never shows an older picture of the same address.
    static Engine::SpriteRef Make(std::string_view cacheKey, Platform::Picture picture);

    // The pixels of a sprite made here, or null once no one holds that sprite any more.
    static std::shared_ptr<const Platform::Picture> Pixels(std::string_view spriteName);
};

} // namespace Quillmere::Services
