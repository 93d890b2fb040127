#pragma once
// The picture shown for one kind of booster bundle (a specific booster, or a random one of some rarities).

#include "engine/ui/Sprite.h"
#include "messages/MenuMessages.h"

namespace Quillmere::Services {

struct BundleBoosterSprite {
    Models::BundleBoosterType BundleBoosterType = Models::BundleBoosterType::Specific;
    Engine::SpriteRef Sprite;
};

} // namespace Quillmere::Services
