/*
 * Fetches sprites for the menu by asking the picture catalogue afresh on each call, so no pointer
 * to it is kept between calls.
 */
#include "client/menu/common/MenuPictures.h"

#include "client/services/pictures/ResourcesStaticData.h"

namespace Quillmere::Menu::MenuPictures {

using Services::ResourcesStaticData;

Engine::SpriteRef BoosterSprite(std::int32_t boosterID, bool isActive, bool isUnlocked) {
    const ResourcesStaticData* pictures = ResourcesStaticData::Instance();
    return pictures ? pictures->GetBoosterSprite(boosterID, isActive, isUnlocked) : nullptr;
}

Engine::SpriteRef FrameSprite(Models::Rarity rarity) {
    const ResourcesStaticData* pictures = ResourcesStaticData::Instance();
    return pictures ? pictures->GetBoosterFrameSprite(rarity) : nullptr;
}

// The argument's type picks the overload: a Rarity names the frame directly, while a booster id
// leaves the catalogue to find the frame. Both return a null SpriteRef when Instance() gives null.
Engine::SpriteRef FrameSprite(std::int32_t boosterID) {
    const ResourcesStaticData* pictures = ResourcesStaticData::Instance();
    return pictures ? pictures->GetBoosterFrameSprite(boosterID) : nullptr;
}

Engine::SpriteRef BundleSprite(Models::BundleBoosterType type) {
    const ResourcesStaticData* pictures = ResourcesStaticData::Instance();
    return pictures ? pictures->GetBundleBoosterSprite(type) : nullptr;
}

} // namespace Quillmere::Menu::MenuPictures
