#pragma once
// The two pictures of one booster id: as the player owns it (unlocked) and before it is unlocked.

#include "engine/ui/Sprite.h"

#include <cstdint>

namespace Quillmere::Services {

struct BoosterSprites {
    std::int32_t BoosterID = 0;
    Engine::SpriteRef UnlockedSprite;
    Engine::SpriteRef LockedSprite;
};

} // namespace Quillmere::Services
