#pragma once
// The frame drawn around a booster card of one rarity.

#include "engine/ui/Sprite.h"
#include "messages/MenuMessages.h"

namespace Quillmere::Services {

struct BoosterFrameSprite {
    Models::Rarity BoosterRarity = Models::Rarity::Common;
    Engine::SpriteRef Sprite;
};

} // namespace Quillmere::Services
