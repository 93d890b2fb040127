#pragma once
// Builds the hidden booster object templates, indexed by booster id - 1 for the reference server's eight
// boosters: 1 the dice-lock glove (kind 1), 6 the fire hat that lays nukes (kind 2), 7 the bomb that lays
// grenades (kind 3), and a plain showing object (another kind) for each of the rest.

#include <vector>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match {

class BoosterObject;

class BoosterLayout {
public:
    static constexpr int BoosterCount = 8;
    // The kind given to boosters whose effect the board does not animate.
    static constexpr int ShowOnlyKind = 4;
    static constexpr const char* TemplatesName = "BoosterTemplates";
    static constexpr const char* HatFireName = "HatFire";
    static constexpr const char* GrenadeName = "Grenade";
    // Clip names and lengths in seconds.
    static constexpr const char* FireClipName = "Booster_FireHat";
    static constexpr const char* ExplosionClipName = "Booster_Bomb";
    static constexpr const char* ShowClipName = "Booster_Show";
    static constexpr float GloveSeconds = 0.9f;
    static constexpr float GloveReturnSeconds = 0.75f;
    static constexpr float FireSeconds = 2.5f;
    static constexpr float FireEventSeconds = 0.8f;
    static constexpr float ExplosionSeconds = 2.0f;
    static constexpr float ExplosionEventSeconds = 0.9f;
    static constexpr float ShowSeconds = 1.5f;

    // The kind of the template for a booster id.
    static int KindOf(int boosterId);
    // Templates under a hidden node below `parent`; index i holds booster id i + 1.
    static std::vector<BoosterObject*> BuildTemplates(Engine::Node& parent);
};

} // namespace Quillmere::Match
