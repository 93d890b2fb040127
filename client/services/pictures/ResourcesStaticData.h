#pragma once
// The booster picture catalogue of a screen: booster pictures by id (unlocked, locked or inactive), card
// frames by rarity and bundle pictures by bundle type. The screen layout fills the lists; the lookups
// search them from the front and the first match wins.

#include "client/services/pictures/BoosterFrameSprite.h"
#include "client/services/pictures/BoosterSprites.h"
#include "client/services/pictures/BundleBoosterSprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Sprite.h"
#include "messages/MenuMessages.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::Services {

class ResourcesStaticData : public Engine::Component {
public:
    // Where the player's booster catalogue is read from (the booster collection keeps it). Returns null
    // while no catalogue has arrived.
    using PlayerBoostersSource = std::function<const Models::PlayerBoostersData*()>;

    // The catalogue of the current screen, or null.
    using Slot = Engine::SingletonSlot<ResourcesStaticData, Engine::SingletonPolicy::KeepLatest>;
    static ResourcesStaticData* Instance() { return Slot::Instance(); }
    // Process-wide, so that screens without the booster collection still find the last catalogue received.
    static void SetPlayerBoostersSource(PlayerBoostersSource source);

    // Inactive boosters share one picture whatever their id; an id without an entry shows entry 0.
    Engine::SpriteRef GetBoosterSprite(std::int32_t boosterID, bool isActive, bool isUnlocked) const;
    Engine::SpriteRef GetBoosterFrameSprite(Models::Rarity rarity) const;
    // The frame of the rarity the player's catalogue gives this booster.
    Engine::SpriteRef GetBoosterFrameSprite(std::int32_t boosterID) const;
    Engine::SpriteRef GetBundleBoosterSprite(Models::BundleBoosterType type) const;

    void Awake() override;
    void OnDestroy() override;

    std::vector<BoosterSprites> boostersSprites;
    Engine::SpriteRef inactiveBoosterSprite;
    std::vector<BundleBoosterSprite> bundleBoosterSprites;
    std::vector<BoosterFrameSprite> boosterFrameSprites;
};

} // namespace Quillmere::Services
