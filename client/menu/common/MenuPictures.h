#pragma once
// The picture lookups of the menu's cards and rows, through the screen's picture catalogue; a screen
// without one gets empty pictures instead of a crash.

#include "engine/ui/Sprite.h"
#include "messages/MenuMessages.h"

#include <cstdint>

namespace Quillmere::Menu::MenuPictures {

Engine::SpriteRef BoosterSprite(std::int32_t boosterID, bool isActive, bool isUnlocked);
Engine::SpriteRef FrameSprite(Models::Rarity rarity);
Engine::SpriteRef FrameSprite(std::int32_t boosterID);
Engine::SpriteRef BundleSprite(Models::BundleBoosterType type);

} // namespace Quillmere::Menu::MenuPictures
