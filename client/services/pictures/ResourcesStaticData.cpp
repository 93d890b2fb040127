/*
 * Answers picture lookups for boosters, frames and bundles by searching short lists that are
 * filled from outside. A booster's frame takes two steps: its rarity is found in the player's
 * data, then the frame is found by that rarity. The player's data comes from a callback kept for
 * the whole process, so it serves each catalogue that becomes the instance. A failed lookup
 * returns null with a warning, except that an unknown booster id gets the first entry's picture.
 */
#include "client/services/pictures/ResourcesStaticData.h"

#include "engine/support/Log.h"

#include <algorithm>
#include <string>

namespace Quillmere::Services {

namespace {

// Being local to the function, the source is constructed on first use, so setting it does not
// depend on the initialisation order of other statics.
ResourcesStaticData::PlayerBoostersSource& BoostersSource() {
    static ResourcesStaticData::PlayerBoostersSource source;
    return source;
}

} // namespace

void ResourcesStaticData::SetPlayerBoostersSource(PlayerBoostersSource source) { BoostersSource() = std::move(source); }

void ResourcesStaticData::Awake() { Slot::Register(this); }

void ResourcesStaticData::OnDestroy() {
    Slot::Clear(this);
}

Engine::SpriteRef ResourcesStaticData::GetBoosterSprite(std::int32_t boosterID, bool isActive, bool isUnlocked) const {
    // Checked first, so an inactive booster shows this picture whether it is unlocked or not, and
    // even when its id is unknown or the list is empty.
    if (!isActive)
        return inactiveBoosterSprite;
    if (boostersSprites.empty()) {
        // The layout must hold entry 0; without it there is nothing to fall back on.
        Log::Warning("ResourcesStaticData: no booster pictures; booster " + std::to_string(boosterID) + " has none");
        return nullptr;
    }
    auto entry = std::find_if(boostersSprites.begin(), boostersSprites.end(),
        [boosterID](const BoosterSprites& sprites) { return sprites.BoosterID == boosterID; });
    // The fallback still respects the lock state: with boosters 1 to 8 listed, a locked booster 99
    // shows the locked picture of booster 1.
    if (entry == boostersSprites.end())
        entry = boostersSprites.begin();
    return isUnlocked ? entry->UnlockedSprite : entry->LockedSprite;
}

Engine::SpriteRef ResourcesStaticData::GetBoosterFrameSprite(Models::Rarity rarity) const {
    for (const auto& frame : boosterFrameSprites)
        if (frame.BoosterRarity == rarity)
            return frame.Sprite;
    Log::Warning(std::string("ResourcesStaticData: no frame for rarity ") + Models::RarityName(rarity));
    return nullptr;
}

Engine::SpriteRef ResourcesStaticData::GetBoosterFrameSprite(std::int32_t boosterID) const {
    // The source is asked on every call, so the frame follows the player's present data. An unset
    // source, null data and absent MenuBoosters all end in the same warning below as an id that is
    // not found.
    const Models::PlayerBoostersData* data = BoostersSource() ? BoostersSource()() : nullptr;
    if (data && data->MenuBoosters) {
        for (const auto& booster : *data->MenuBoosters)
            if (booster.Id == boosterID)
                return GetBoosterFrameSprite(booster.Rarity);
    }
    Log::Warning("ResourcesStaticData: booster " + std::to_string(boosterID) + " is not in the player's catalogue");
    return nullptr;
}

Engine::SpriteRef ResourcesStaticData::GetBundleBoosterSprite(Models::BundleBoosterType type) const {
    for (const auto& bundle : bundleBoosterSprites)
        if (bundle.BundleBoosterType == type)
            return bundle.Sprite;
    Log::Warning(std::string("ResourcesStaticData: no picture for bundle type ") + Models::BundleBoosterTypeName(type));
    return nullptr;
}

} // namespace Quillmere::Services
