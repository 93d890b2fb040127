// The game's picture catalogues as the layouts fill them: every picture has its file, and the server's ids
// all have a picture of their own.

#include "client/services/pictures/AvatarManager.h"
#include "client/services/pictures/PictureCatalogueLayout.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Quillmere::Services::Testing {
namespace {

bool HasSpriteFile(const std::string& name) {
    const std::filesystem::path directory = std::filesystem::path(QUILLMERE_ASSETS_DIR) / "sprites";
    return std::filesystem::is_regular_file(directory / (name + ".svg")) ||
           std::filesystem::is_regular_file(directory / (name + ".png"));
}

TEST(PictureCatalogueLayoutTest, EveryPictureHasItsFileAndEveryIdItsOwnPicture) {
    Engine::Testing::HeadlessWorld world;
    const ResourcesStaticData* boosters = PictureCatalogueLayout::BuildBoosterPictures(world.Root());
    const AvatarManager* avatars = PictureCatalogueLayout::BuildAvatars(world->PersistentRoot());

    // Sprites are gathered first and tested for their files in one loop at the end, so a picture
    // joins the file check just by being pushed here.
    std::vector<Engine::SpriteRef> sprites{boosters->inactiveBoosterSprite};
    std::set<std::string> unlocked;
    for (int id = 1; id <= PictureCatalogueLayout::BoosterCount; ++id) {
        sprites.push_back(boosters->GetBoosterSprite(id, true, true));
        sprites.push_back(boosters->GetBoosterSprite(id, true, false));
        unlocked.insert(boosters->GetBoosterSprite(id, true, true)->Name);
    }
    // A booster id without an entry shows entry 0 instead of nothing, so a null check would not
    // notice it. Counting distinct names does: one missing id repeats a name already in the set,
    // which then ends up one short of BoosterCount.
    EXPECT_EQ(unlocked.size(), static_cast<std::size_t>(PictureCatalogueLayout::BoosterCount));
    for (Models::Rarity rarity : {Models::Rarity::Common, Models::Rarity::Gold, Models::Rarity::Legendary})
        sprites.push_back(boosters->GetBoosterFrameSprite(rarity));
    // Walking the enum by number relies on its values running from 0 without gaps and on Random
    // being the last. A type added after Random would not be visited.
    for (int type = 0; type <= static_cast<int>(Models::BundleBoosterType::Random); ++type)
        sprites.push_back(boosters->GetBundleBoosterSprite(static_cast<Models::BundleBoosterType>(type)));
    std::set<std::string> avatarNames;
    // Avatar ids start at 0 and end at AvatarCount - 1, unlike the booster ids above, which start
    // at 1 and include BoosterCount.
    for (int id = 0; id < PictureCatalogueLayout::AvatarCount; ++id) {
        sprites.push_back(avatars->GetSpriteByID(id));
        avatarNames.insert(avatars->GetSpriteByID(id)->Name);
    }
    EXPECT_EQ(avatarNames.size(), static_cast<std::size_t>(PictureCatalogueLayout::AvatarCount));

    for (const Engine::SpriteRef& sprite : sprites) {
        // An assertion that stops the test, because the next line reads the sprite's name.
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(HasSpriteFile(sprite->Name)) << sprite->Name;
    }
}

} // namespace
} // namespace Quillmere::Services::Testing
