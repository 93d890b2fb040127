// The wheel of fortune and the progression road: server-timed spins, settled bundles, one claim per step.

#include "tests/server/MetaGameFixture.h"

#include <map>

namespace Quillmere::Server::Testing {
namespace {

using Models::RequestValidityState;

// The fixture gives each test a player of its own, so the spins, stocks and claimed steps of one
// test never reach another. SetUp runs before each test body, which is why player can start as 0.
class WheelAndRoadTest : public MetaGameFixture {
protected:
    void SetUp() override { player = NewPlayer("wheel-device"); }

    // Snapshot of the booster amounts by id, taken from a fresh load of the account. A booster the
    // player does not hold has no entry, and reading it with operator[] gives 0, so a first grant
    // of 2 compares as 0 + 2 = 2.
    std::map<int, int> Stocks() {
        std::map<int, int> stocks;
        const Account account = Load(player);
        for (const HeldBooster& held : account.Boosters)
            stocks[held.BoosterId] = held.Amount;
        return stocks;
    }

    int player = 0;
};

TEST_F(WheelAndRoadTest, SpinIsRefusedUntilTheNextSpinTime) {
    const Models::SpinWheelOfFortuneResponse first = meta->SpinWheelOfFortune(player);
    ASSERT_EQ(first.RequestValidityState, RequestValidityState::Valid);
    // WheelIntervalMinutes counts minutes while the clock counts seconds, hence the factor 60.
    const UnixSeconds next = clock.Now() + UnixSeconds{options.WheelIntervalMinutes} * 60;
    EXPECT_EQ(first.NextSpinDateTimeString, ServerDateTime::Format(next));

    // One second before the tolerance begins is the latest moment that must still be refused.
    clock.Set(next - AccountBook::ClockTolerance - 1);
    EXPECT_EQ(meta->SpinWheelOfFortune(player).RequestValidityState, RequestValidityState::Invalid);
    // This also shows that the refused spin did not postpone the next one.
    clock.Set(next);
    EXPECT_EQ(meta->SpinWheelOfFortune(player).RequestValidityState, RequestValidityState::Valid);
}

// Every spin credits exactly the slot's coins and the boosters the reply lists, and a random bundle holds only
// active boosters of its class, as many as the slot promises.
TEST_F(WheelAndRoadTest, SpinsGrantWhatTheyReport) {
    // Dereferences the lookup without a check, so call it only for ids the catalogue holds; the
    // loop asserts that first.
    const auto rarityOf = [this](int boosterId) { return catalogue.FindBooster(boosterId)->Rarity; };
    std::map<int, int> slotsSeen;
    for (int spin = 0; spin < 300; ++spin) {
        const int coinsBefore = Load(player).Coins;
        // Not const, because operator[] inserts a 0 for a booster that was not held yet.
        std::map<int, int> stocksBefore = Stocks();
        const Models::SpinWheelOfFortuneResponse response = meta->SpinWheelOfFortune(player);
        ASSERT_EQ(response.RequestValidityState, RequestValidityState::Valid);
        // Asserted rather than expected, because the index is used on the wheel right after.
        ASSERT_GE(response.RewardIndex, 0);
        ASSERT_LT(response.RewardIndex, static_cast<int>(catalogue.Wheel.size()));
        ++slotsSeen[response.RewardIndex];
        const Models::WheelOfFortuneReward& slot = catalogue.Wheel[static_cast<std::size_t>(response.RewardIndex)].Reward;

        EXPECT_EQ(Load(player).Coins, coinsBefore + slot.Coin);
        int granted = 0;
        std::map<int, int> stocksAfter = Stocks();
        for (const Models::BoosterResourceInfo& info : *response.BoostersInfo) {
            granted += info.Count;
            // Holds only if the reply lists each booster once: two entries of 1 for the same id
            // would raise the stock by 2 and fail both comparisons.
            EXPECT_EQ(stocksAfter[info.ID], stocksBefore[info.ID] + info.Count);
            const Models::MenuBooster* booster = catalogue.FindBooster(info.ID);
            ASSERT_NE(booster, nullptr);
            EXPECT_TRUE(booster->IsActive);
            // BundleBooster may be empty for a slot without boosters; reading it here relies on
            // the reply listing none for such a slot.
            switch (slot.BundleBooster->BundleBoosterType) {
            case Models::BundleBoosterType::RandomCommon: EXPECT_EQ(rarityOf(info.ID), Models::Rarity::Common); break;
            case Models::BundleBoosterType::RandomGold: EXPECT_EQ(rarityOf(info.ID), Models::Rarity::Gold); break;
            case Models::BundleBoosterType::RandomLegendary:
                EXPECT_EQ(rarityOf(info.ID), Models::Rarity::Legendary);
                break;
            case Models::BundleBoosterType::RandomCommonGold:
                EXPECT_NE(rarityOf(info.ID), Models::Rarity::Legendary);
                break;
            case Models::BundleBoosterType::Specific:
                EXPECT_EQ(info.ID, slot.BundleBooster->BoostersChances->front().BoosterId);
                break;
            default: break;
            }
        }
        EXPECT_EQ(granted, slot.BundleBooster ? slot.BundleBooster->BoosterCount : 0);
        // A whole interval passes, otherwise the next round's spin would be refused.
        clock.Advance(UnixSeconds{options.WheelIntervalMinutes} * 60);
    }
    // A slot with a very low chance could stay unseen in 300 spins and fail here.
    EXPECT_EQ(slotsSeen.size(), catalogue.Wheel.size()) << "every slot can be won";
}

TEST_F(WheelAndRoadTest, RoadStepsAreClaimedOnceAndOnlyWhenReached) {
    // Returns only the verdict; what a claim paid is read from the account afterwards.
    const auto claim = [this](int index) {
        Models::ClaimProgressionRewardRequest request;
        request.RewardIndex = index;
        return meta->ClaimProgressionReward(player, request).RequestValidityState;
    };
    EXPECT_EQ(claim(0), RequestValidityState::Invalid) << "25 trophies needed";

    // 60 trophies reach the steps at indices 0 and 1 but not the one at index 2, which needs 100.
    Edit(player, [](Account& account) { account.Trophies = 60; });
    // Claimed before index 0 on purpose: a step does not depend on the ones below it.
    EXPECT_EQ(claim(1), RequestValidityState::Valid);  // booster 3, once
    EXPECT_EQ(Stock(player, 3), 1);
    EXPECT_EQ(claim(0), RequestValidityState::Valid);  // 50 coins
    EXPECT_EQ(Load(player).Coins, 550);
    EXPECT_EQ(claim(0), RequestValidityState::Invalid) << "already claimed";
    EXPECT_EQ(Load(player).Coins, 550);
    EXPECT_EQ(claim(2), RequestValidityState::Invalid) << "100 trophies needed";
    EXPECT_EQ(claim(-1), RequestValidityState::Invalid);
    EXPECT_EQ(claim(static_cast<int>(catalogue.Road.size())), RequestValidityState::Invalid);

    // A claimed step stays claimed after the trophies drop again.
    Edit(player, [](Account& account) { account.Trophies = 10; });
    // Copies the list, since the reply that owns it is a temporary gone after this statement.
    const auto road = *meta->GetPlayerData(player).PlayerData->PlayerProgressionRewards;
    using Status = Models::PlayerProgressionRewardStatus;
    EXPECT_EQ(road[0].PlayerProgressionRewardStatus, Status::Claimed);
    EXPECT_EQ(road[1].PlayerProgressionRewardStatus, Status::Claimed);
    EXPECT_EQ(road[2].PlayerProgressionRewardStatus, Status::CantClaim);
}

TEST_F(WheelAndRoadTest, RoadReportsClaimableStepsInIncreasingOrder) {
    Edit(player, [](Account& account) { account.Trophies = 150; });
    const auto road = *meta->GetPlayerData(player).PlayerData->PlayerProgressionRewards;
    // Below any valid requirement, so a first step that needs 0 trophies would pass too.
    int previous = -1;
    for (const auto& step : road) {
        const int required = step.ProgressionReward->RequiredTrophy;
        EXPECT_GT(required, previous);
        previous = required;
        // A step that needs exactly 150 counts as reached.
        EXPECT_EQ(step.PlayerProgressionRewardStatus, required <= 150 ? Models::PlayerProgressionRewardStatus::CanClaim
                                                                     : Models::PlayerProgressionRewardStatus::CantClaim);
        const auto& reward = *step.ProgressionReward->ResourceInfo;
        // Comparing two booleans for inequality demands exactly one of them: 50 coins without a
        // booster passes, while both or neither fails.
        EXPECT_NE(reward.Coin > 0, reward.Booster.has_value()) << "a step gives coins or a booster";
    }
}

} // namespace
} // namespace Quillmere::Server::Testing
