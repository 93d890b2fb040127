#pragma once
// Builds the two picture catalogues with the game's pictures (sprites under assets/sprites, known by
// name): a screen's ResourcesStaticData (boosters 1-8 unlocked and locked, the switched-off picture, a
// frame for every rarity and a picture for every bundle type) and the process's AvatarManager (avatars
// 0-11, the ones the server lists).

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Services {

class AvatarManager;
class ResourcesStaticData;

class PictureCatalogueLayout {
public:
    static constexpr int BoosterCount = 8;
    static constexpr int AvatarCount = 12;

    // Builds under `parent` (a screen root).
    static ResourcesStaticData* BuildBoosterPictures(Engine::Node& parent);
    // Builds under `parent` (the persistent root).
    static AvatarManager* BuildAvatars(Engine::Node& parent);
};

} // namespace Quillmere::Services
