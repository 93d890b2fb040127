/*
 * Looks up pictures in two small hand-made catalogues, one for boosters and one for avatars, and
 * compares sprite names with the expected ones. The booster fixture fills the catalogue component
 * and plugs in a source that hands it the player's booster data, so a test changes that data and
 * the next lookup sees it. Repeated ids and rarities are planted to show which entry wins, and
 * emptied lists show what a failed lookup returns. The avatar fixture registers two screens and
 * switches between them to follow which manager is the current instance.
 */
#include "client/services/pictures/AvatarManager.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "engine/ui/Image.h"
#include "engine/support/Log.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Services::Testing {
namespace {

using Models::BundleBoosterType;
using Models::Rarity;

std::string NameOf(const Engine::SpriteRef& sprite) { return sprite ? sprite->Name : "<none>"; }

Engine::SpriteRef Sprite(const std::string& name) { return Engine::MakeSprite(name); }

class PictureCataloguesTest : public ::testing::Test {
protected:
    void SetUp() override {
        catalogue = world.Root().CreateChild("ResourcesStaticData")->AddComponent<ResourcesStaticData>();
        // The order of the entries matters. Entry 0 is the fallback for unknown ids, and id 2
        // appears twice, its later copy under other names, so that a lookup taking the last match
        // would be caught.
        catalogue->boostersSprites = {
            {1, Sprite("boosters/1_unlocked"), Sprite("boosters/1_locked")},
            {2, Sprite("boosters/2_unlocked"), Sprite("boosters/2_locked")},
            {3, Sprite("boosters/3_unlocked"), Sprite("boosters/3_locked")},
            {2, Sprite("boosters/2_unlocked_late"), Sprite("boosters/2_locked_late")},
        };
        catalogue->inactiveBoosterSprite = Sprite("boosters/inactive");
        // Gold is listed twice for the same reason: "frames/gold_late" must not be returned.
        catalogue->boosterFrameSprites = {
            {Rarity::Common, Sprite("frames/common")},
            {Rarity::Gold, Sprite("frames/gold")},
            {Rarity::Legendary, Sprite("frames/legendary")},
            {Rarity::Gold, Sprite("frames/gold_late")},
        };
        // Some bundle types are left out on purpose. RandomCommon is one of them, and the test of
        // missing entries depends on it having no picture here.
        catalogue->bundleBoosterSprites = {
            {BundleBoosterType::Specific, Sprite("bundles/specific")},
            {BundleBoosterType::RandomGold, Sprite("bundles/gold")},
            {BundleBoosterType::Random, Sprite("bundles/random")},
        };
        // The source gives a pointer into the fixture's optional, or null while that is empty. It
        // is asked again at each call, so tests can replace or reset the data without registering
        // the source anew.
        ResourcesStaticData::SetPlayerBoostersSource([this] { return boosters ? &*boosters : nullptr; });
    }

    void TearDown() override {
        // The source is static and its lambda holds this fixture's address, so it has to be
        // removed before the fixture is destroyed. Otherwise a later lookup would call into a dead
        // object.
        ResourcesStaticData::SetPlayerBoostersSource({});
    }

    // Replaces the whole player catalogue, so entries from an earlier call are gone. The pairs
    // keep their order, which decides the winner when an id is repeated.
    void SetCatalogue(const std::vector<std::pair<int, Rarity>>& entries) {
        boosters.emplace();
        // The booster list is an optional inside the data and has to be created separately.
        // Without this step there would be data but no list, a state that has its own case below.
        boosters->MenuBoosters.emplace();
        for (auto [id, rarity] : entries) {
            Models::MenuBooster booster;
            booster.Id = id;
            booster.IsActive = true;
            booster.Rarity = rarity;
            boosters->MenuBoosters->push_back(booster);
        }
    }

    Engine::Testing::HeadlessWorld world;
    ResourcesStaticData* catalogue = nullptr;
    // Empty until a test calls SetCatalogue, which stands for a player whose catalogue has not
    // arrived yet.
    std::optional<Models::PlayerBoostersData> boosters;
    TestSupport::LogCapture log;
};

TEST_F(PictureCataloguesTest, BoosterPictureFallsBackToEntryZeroAndInactiveWins) {
    struct Case {
        std::int32_t Id;
        bool IsActive;
        bool IsUnlocked;
        const char* Expected;
    };
    // Inactive is decided before id and lock state. For active boosters the id is then searched
    // from the front: 2 matches the second entry and stops there, while 99 and -5 match none and
    // take entry 0, the pictures of id 1. The lock state still picks between the two pictures of
    // that fallback.
    const Case cases[] = {
        {2, true, true, "boosters/2_unlocked"}, // the first entry of a repeated id wins
        {2, true, false, "boosters/2_locked"},
        {3, true, true, "boosters/3_unlocked"},
        {99, true, true, "boosters/1_unlocked"}, // unknown ids show entry 0
        {99, true, false, "boosters/1_locked"},
        {-5, true, false, "boosters/1_locked"},
        {2, false, true, "boosters/inactive"}, // inactive whatever the id and lock state
        {99, false, false, "boosters/inactive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.Id) + (c.IsActive ? " active" : " inactive") +
                     (c.IsUnlocked ? " unlocked" : " locked"));
        EXPECT_EQ(NameOf(catalogue->GetBoosterSprite(c.Id, c.IsActive, c.IsUnlocked)), c.Expected);
    }
}

TEST_F(PictureCataloguesTest, FramesAndBundlesTakeTheFirstMatchingEntry) {
    EXPECT_EQ(NameOf(catalogue->GetBoosterFrameSprite(Rarity::Common)), "frames/common");
    EXPECT_EQ(NameOf(catalogue->GetBoosterFrameSprite(Rarity::Gold)), "frames/gold");
    EXPECT_EQ(NameOf(catalogue->GetBoosterFrameSprite(Rarity::Legendary)), "frames/legendary");
    EXPECT_EQ(NameOf(catalogue->GetBundleBoosterSprite(BundleBoosterType::Specific)), "bundles/specific");
    EXPECT_EQ(NameOf(catalogue->GetBundleBoosterSprite(BundleBoosterType::RandomGold)), "bundles/gold");
    EXPECT_EQ(NameOf(catalogue->GetBundleBoosterSprite(BundleBoosterType::Random)), "bundles/random");
}

TEST_F(PictureCataloguesTest, BoosterFrameComesFromTheRarityInThePlayersCatalogue) {
    // An id is resolved in two steps, first to a rarity in the player's list and then to a frame.
    // Id 7 is listed as Legendary and later as Common, and the first one counts, so it gets
    // "frames/legendary". Id 4 is Gold and gets "frames/gold".
    SetCatalogue({{1, Rarity::Common}, {7, Rarity::Legendary}, {4, Rarity::Gold}, {7, Rarity::Common}});
    struct Case {
        std::int32_t Id;
        const char* Expected;
    };
    const Case cases[] = {{1, "frames/common"}, {4, "frames/gold"}, {7, "frames/legendary"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(NameOf(catalogue->GetBoosterFrameSprite(c.Id)), c.Expected);
    }
    // The catalogue is read at each call, so a fresh one from the server applies at once.
    SetCatalogue({{1, Rarity::Gold}});
    EXPECT_EQ(NameOf(catalogue->GetBoosterFrameSprite(1)), "frames/gold");
}

// Frames and bundles have no fallback picture, and the fallback for boosters needs at least one
// entry. Each case therefore ends in a null sprite and exactly one warning.
TEST_F(PictureCataloguesTest, MissingEntriesGiveNoPictureAndAWarningRatherThanACrash) {
    struct Case {
        const char* Name;
        std::function<Engine::SpriteRef()> Lookup;
    };
    // The cases run in this order on one fixture and nothing is restored between them. The case
    // that removes the source comes after those that need it, and the later ones use only the
    // catalogue's own lists. A new case that needs player data must go before that removal.
    const Case cases[] = {
        {"booster not in the player's catalogue",
            [&] {
                SetCatalogue({{1, Rarity::Common}});
                return catalogue->GetBoosterFrameSprite(std::int32_t{42});
            }},
        {"no catalogue received yet",
            [&] {
                boosters.reset();
                return catalogue->GetBoosterFrameSprite(std::int32_t{1});
            }},
        {"catalogue without a booster list",
            [&] {
                boosters.emplace();
                return catalogue->GetBoosterFrameSprite(std::int32_t{1});
            }},
        {"no catalogue source at all",
            [&] {
                ResourcesStaticData::SetPlayerBoostersSource({});
                return catalogue->GetBoosterFrameSprite(std::int32_t{1});
            }},
        {"rarity without a frame",
            [&] {
                catalogue->boosterFrameSprites.clear();
                return catalogue->GetBoosterFrameSprite(Rarity::Gold);
            }},
        {"bundle type without a picture", [&] { return catalogue->GetBundleBoosterSprite(BundleBoosterType::RandomCommon); }},
        {"no booster pictures at all",
            [&] {
                catalogue->boostersSprites.clear();
                return catalogue->GetBoosterSprite(1, true, true);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared before each lookup so that the count below belongs to this case alone. The
        // lookups are stored as functions so that their changes to the fixture also happen after
        // this point.
        log.Clear();
        EXPECT_EQ(c.Lookup(), nullptr);
        EXPECT_EQ(log.Lines(Log::Level::Warning).size(), 1u);
    }
}

TEST_F(PictureCataloguesTest, CatalogueInstanceIsTheLiveOneOfTheScreen) {
    EXPECT_EQ(ResourcesStaticData::Instance(), catalogue);
    // The frame step lets the destruction take effect before the instance is read again. The
    // catalogue pointer must not be used after this.
    Engine::Node::Destroy(catalogue->GetNode());
    world.StepFrame();
    EXPECT_EQ(ResourcesStaticData::Instance(), nullptr);
}

class AvatarManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The console setting is not part of the fixture and would outlast the test, so TearDown
        // turns it back on.
        Log::SetConsole(false);
        // The builder runs on each load of the screen and records the manager it made, so the size
        // of the list tells how many times the screen was built.
        Engine::Screens::Register("Loading", [this](Engine::Node& root) { created.push_back(CreateManager(root)); });
        // This screen makes no manager of its own, so an instance found while it is shown must
        // have come from the screen before.
        Engine::Screens::Register("MainMenu", [](Engine::Node& root) { root.CreateChild("Header"); });
    }
    void TearDown() override { Log::SetConsole(true); }

    static AvatarManager* CreateManager(Engine::Node& root) {
        auto* manager = root.CreateChild("AvatarManager")->AddComponent<AvatarManager>();
        // Position in the array is the avatar id, so the valid ids here are 0 to 2.
        manager->avatarSprites = {Sprite("avatars/0"), Sprite("avatars/1"), Sprite("avatars/2")};
        return manager;
    }

    Engine::Testing::HeadlessWorld world;
    std::vector<AvatarManager*> created;
};

TEST_F(AvatarManagerTest, AvatarIdsOutsideTheArrayShowPictureZero) {
    AvatarManager* avatars = CreateManager(world.Root());
    struct Case {
        std::int32_t Id;
        const char* Expected;
    };
    // 3 is the first id past the end and -1 the last before the start. Both show picture 0, as
    // does 1000.
    const Case cases[] = {{0, "avatars/0"}, {1, "avatars/1"}, {2, "avatars/2"}, {3, "avatars/0"}, {1000, "avatars/0"},
        {-1, "avatars/0"}};
    auto* image = world.Root().CreateChild("Avatar")->AddComponent<Engine::Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(NameOf(avatars->GetSpriteByID(c.Id)), c.Expected);
        // Setting the image must follow the same fallback as the plain lookup, so both are held to
        // one expected name.
        avatars->SetAvatarImage(image, c.Id);
        EXPECT_EQ(image->SpriteName(), c.Expected);
    }
    EXPECT_EQ(avatars->GetSprites().size(), 3u);
    avatars->SetAvatarImage(nullptr, 1); // nothing to show it in: no crash

    avatars->avatarSprites.clear();
    // With an empty array there is no picture 0 to fall back on, so even id 0 gives null.
    EXPECT_EQ(avatars->GetSpriteByID(0), nullptr);
}

TEST_F(AvatarManagerTest, ManagerOutlivesItsScreenAndEachNewOneBecomesTheInstance) {
    Engine::Screens::Load("Loading");
    world.StepFrames(2);
    // Stops the test if the builder did not run, since created[0] is read next.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(AvatarManager::Instance(), created[0]);

    Engine::Screens::Load("MainMenu");
    world.StepFrames(2);
    ASSERT_EQ(AvatarManager::Instance(), created[0]);
    EXPECT_EQ(NameOf(AvatarManager::Instance()->GetSpriteByID(2)), "avatars/2");
    // The manager was created under the screen's root, so being found below the persistent root
    // shows that it was moved there and did not go away with its screen.
    EXPECT_TRUE(created[0]->GetNode()->IsDescendantOf(world->PersistentRoot()));

    Engine::Screens::Load("Loading");
    world.StepFrames(2);
    ASSERT_EQ(created.size(), 2u);
    // The newest manager wins over the surviving one. From here on the first pointer is not used
    // again.
    EXPECT_EQ(AvatarManager::Instance(), created[1]);
}

} // namespace
} // namespace Quillmere::Services::Testing
