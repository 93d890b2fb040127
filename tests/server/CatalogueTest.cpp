// The shipped tables as the client relies on them: the client draws boosters by id (booster 1 is its dice
// lock), shows the first chance of a wheel bundle, and expects every way of getting a booster to be offered
// somewhere.

#include "server/Catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace Quillmere::Server {
namespace {

namespace M = Models;

// Checks the default tables as plain data, with no server or database. Each test builds its own
// catalogue and walks through one or two tables, testing the rules that hold within an entry and
// the references from the starting stock, the wheel and the road to the boosters. Optional parts
// are asserted before they are read, so a missing one ends the test with a message instead of a
// bad access.
TEST(CatalogueTest, BoosterNHasTheTypeOfValueNMinusOne) {
    const Catalogue catalogue = Catalogue::Default();
    ASSERT_EQ(catalogue.Boosters.size(), 8u);
    std::set<M::Rarity> rarities;
    int inactive = 0;
    for (std::size_t i = 0; i < catalogue.Boosters.size(); ++i) {
        const M::MenuBooster& booster = catalogue.Boosters[i];
        // Adds the booster's id to the message of any check that fails in this pass.
        SCOPED_TRACE(booster.Id);
        EXPECT_EQ(booster.Id, static_cast<int>(i) + 1);
        // Ids count from 1 and type values from 0: booster 1 sits at index 0 with type value 0,
        // booster 8 at index 7 with type value 7. Inserting or reordering entries breaks this
        // link.
        EXPECT_EQ(static_cast<int>(booster.Type), booster.Id - 1);
        rarities.insert(booster.Rarity);
        inactive += booster.IsActive ? 0 : 1;
        ASSERT_TRUE(booster.UnlockProperties && booster.BuyProperties && booster.GetForFreeProperties &&
                    booster.GetFromAdProperties && booster.GameplayProperties);
        EXPECT_GT(booster.BuyProperties->OneBoosterRequiredCoin, 0);
        // Batch size and price matter only for boosters sold in batches, and a batch has to hold
        // at least two.
        if (booster.BuyProperties->CanBuyInBatch) {
            EXPECT_GT(booster.BuyProperties->BoosterCountInBatch, 1);
            EXPECT_GT(booster.BuyProperties->BatchRequiredCoin, 0);
        }
        if (booster.UnlockProperties->HasRequiredTrophyToUnlock) {
            EXPECT_GT(booster.UnlockProperties->RequiredTrophyToUnlock, 0);
        }
        EXPECT_GE(booster.GameplayProperties->DiceNumber, 1);
        EXPECT_LE(booster.GameplayProperties->DiceNumber, 6);
        EXPECT_GE(booster.GameplayProperties->RequiredDicesToFill, 1);
    }
    // The set keeps each rarity once, so its size is the number of different rarities in use.
    EXPECT_EQ(rarities.size(), 3u);
    EXPECT_EQ(inactive, 1);
}

TEST(CatalogueTest, EveryWayOfGettingABoosterIsOffered) {
    const Catalogue catalogue = Catalogue::Default();
    int locked = 0, batches = 0, free = 0, adverts = 0;
    for (const M::MenuBooster& booster : catalogue.Boosters) {
        // A switched-off booster cannot be bought, so an offer found only there would not count as
        // offered.
        if (!booster.IsActive)
            continue;
        locked += booster.UnlockProperties->HasRequiredTrophyToUnlock ? 1 : 0;
        batches += booster.BuyProperties->CanBuyInBatch ? 1 : 0;
        free += booster.GetForFreeProperties->CanGetForFree ? 1 : 0;
        adverts += booster.GetFromAdProperties->CanGetFromAd ? 1 : 0;
    }
    EXPECT_GT(locked, 0);
    EXPECT_GT(batches, 0);
    EXPECT_GT(free, 0);
    EXPECT_GT(adverts, 0);

    ASSERT_EQ(catalogue.StartingBoosters.size(), 2u);
    for (const StartingStock& stock : catalogue.StartingBoosters) {
        // What a new account holds must exist, be active and need no trophies, since the player
        // begins with none.
        const M::MenuBooster* booster = catalogue.FindBooster(stock.BoosterId);
        ASSERT_TRUE(booster);
        EXPECT_TRUE(booster->IsActive);
        EXPECT_FALSE(booster->UnlockProperties->HasRequiredTrophyToUnlock);
        EXPECT_GT(stock.Amount, 0);
    }
    EXPECT_GT(catalogue.StartingCoins, 0);
}

TEST(CatalogueTest, WheelSlotsPayCoinsOrAPicturedBundle) {
    const Catalogue catalogue = Catalogue::Default();
    ASSERT_EQ(catalogue.Wheel.size(), 8u);
    std::set<M::BundleBoosterType> bundleTypes;
    for (const WheelSlot& slot : catalogue.Wheel) {
        EXPECT_GT(slot.Weight, 0);
        const M::WheelOfFortuneReward& reward = slot.Reward;
        // Comparing the two conditions for inequality is an exclusive or: a slot with both coins
        // and a bundle fails, and so does a slot with neither.
        EXPECT_NE(reward.Coin > 0, reward.BundleBooster.has_value());
        if (!reward.BundleBooster)
            continue;
        bundleTypes.insert(reward.BundleBooster->BundleBoosterType);
        EXPECT_GT(reward.BundleBooster->BoosterCount, 0);
        ASSERT_TRUE(reward.BundleBooster->BoostersChances && !reward.BundleBooster->BoostersChances->empty());
        // Every booster a bundle may give is looked up, not only the first one shown.
        for (const M::BundleBoosterChance& chance : *reward.BundleBooster->BoostersChances) {
            const M::MenuBooster* booster = catalogue.FindBooster(chance.BoosterId);
            ASSERT_TRUE(booster);
            EXPECT_TRUE(booster->IsActive) << "only boosters that can be played are given";
        }
    }
    EXPECT_GE(bundleTypes.size(), 3u);
}

TEST(CatalogueTest, RoadAndAvatars) {
    const Catalogue catalogue = Catalogue::Default();
    ASSERT_GE(catalogue.Road.size(), 12u);
    // Starts at 1 to compare each step with the one before. The rise is strict, so two steps at 50
    // trophies would fail.
    for (std::size_t i = 1; i < catalogue.Road.size(); ++i)
        EXPECT_GT(catalogue.Road[i].RequiredTrophy, catalogue.Road[i - 1].RequiredTrophy);
    for (const Milestone& step : catalogue.Road) {
        if (step.Reward.Booster) {
            // Only steps that reward a booster name an id, and that id has to be in the catalogue.
            EXPECT_TRUE(catalogue.FindBooster(step.Reward.Booster->ID));
        }
    }

    ASSERT_EQ(catalogue.Avatars.size(), 12u);
    // Avatars with ids from 10 upwards are listed but not active, so the list alone does not tell
    // which can be chosen.
    for (const AvatarEntry& avatar : catalogue.Avatars)
        EXPECT_EQ(catalogue.IsAvatarActive(avatar.Id), avatar.Id < 10) << avatar.Id;
    EXPECT_TRUE(catalogue.IsAvatarActive(catalogue.StartingAvatar));
}

} // namespace
} // namespace Quillmere::Server
