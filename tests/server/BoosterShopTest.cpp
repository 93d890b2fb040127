// Buying and earning boosters: every refusal leaves coins and stock as they were.

#include "tests/server/MetaGameFixture.h"

namespace Quillmere::Server::Testing {
namespace {

using Models::RequestValidityState;

// Plays the booster shop through the game service for one fresh player. Tests bring the account
// into the state they need with Edit and SetStock, and move the fixture's clock where an offer
// depends on time. After a request they look at the reply and often at the stored account too,
// through Load and Stock, so a refusal that still took coins or added stock would show. Several
// steps build on the stock and time left by the step before, so their order matters.
class BoosterShopTest : public MetaGameFixture {
protected:
    // gtest builds a new fixture object and runs SetUp for each test, so the id is 0 only until
    // then.
    void SetUp() override { player = NewPlayer("shop-device"); }
    int player = 0;
};

TEST_F(BoosterShopTest, NewAccountStartsWithCoinsAndTwoStockedBoosters) {
    // Taken by value, because the reply it comes from is a temporary that is gone at the end of
    // the statement.
    const Models::PlayerData data = *meta->GetPlayerData(player).PlayerData;
    EXPECT_EQ(data.Coin, 500);
    EXPECT_EQ(data.Trophy, 0);
    ASSERT_EQ(data.PlayerBoostersData->MenuBoosters->size(), 8u);
    ASSERT_EQ(data.PlayerBoostersData->UnlockedBoosters->size(), 2u);
    for (const auto& held : *data.PlayerBoostersData->UnlockedBoosters) {
        EXPECT_GT(held.RemainedAmount, 0);
        // A date for the next free booster is given only once the stock has run out, and here both
        // boosters have stock.
        EXPECT_FALSE(held.NextAvailableForFreeDateTimeString.has_value());
    }
    EXPECT_EQ(data.PlayerBoostersData->RemainedAdCountForToday, options.AdsPerDay);
    // The text reads year, month, day, hour, minute, second, so this is the midnight that begins
    // 11 January 2030.
    EXPECT_EQ(data.PlayerBoostersData->AdCountResetDateTimeString, "2030,01,11,00,00,00");
    EXPECT_EQ(data.WheelOfFortuneConfig->WheelOfFortuneRewards->size(), 8u);
    // The next spin is due now, so a new player can turn the wheel at once.
    EXPECT_EQ(data.WheelOfFortuneConfig->NextSpinDateTimeString, ServerDateTime::Format(clock.Now()));
    EXPECT_GE(data.PlayerProgressionRewards->size(), 12u);
}

struct BuyOneCase {
    const char* Name;
    int BoosterId;
    int Trophies;
    int Coins;
    int StockBefore;  // -1: not held
    RequestValidityState Validity;
    // Compared only when Validity is Valid. The rows that expect Invalid carry OK here just to
    // fill the field.
    Models::BuyOneBoosterResponseResult Result;
    int CoinsAfter;
    int StockAfter;
};

class BuyOneTest : public BoosterShopTest, public ::testing::WithParamInterface<BuyOneCase> {};

TEST_P(BuyOneTest, ChargesOnlyOnSuccess) {
    const BuyOneCase& c = GetParam();
    Edit(player, [&](Account& account) {
        account.Trophies = c.Trophies;
        account.Coins = c.Coins;
        // With -1 the booster is not touched at all, which keeps "not held" apart from "held with
        // a stock of 0".
        if (c.StockBefore >= 0)
            account.HoldBooster(c.BoosterId).Amount = c.StockBefore;
    });
    Models::BuyOneBoosterRequest request;
    request.BoosterID = c.BoosterId;
    const Models::BuyOneBoosterResponse response = meta->BuyOneBooster(player, request);
    EXPECT_EQ(response.RequestValidityState, c.Validity);
    if (c.Validity == RequestValidityState::Valid) {
        EXPECT_EQ(response.Result, c.Result);
    }
    // Checked for refusals too: coins and stock must then equal the values the case started with.
    EXPECT_EQ(Load(player).Coins, c.CoinsAfter);
    EXPECT_EQ(Stock(player, c.BoosterId), c.StockAfter);
}

using BuyResult = Models::BuyOneBoosterResponseResult;
// Booster 1 costs 100: 500 coins become 400, exactly 100 become 0, and 99 are refused. Booster 3
// costs 150 and needs 50 trophies, so 49 are refused and 50 turn 500 coins into 350. The
// switched-off booster gets 5000 trophies and 5000 coins, so that neither can be the reason for
// its refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuyOneTest,
    ::testing::Values(
        BuyOneCase{"StockLeft", 1, 0, 500, 3, RequestValidityState::Valid, BuyResult::AlreadyHasBooster, 500, 3},
        BuyOneCase{"EmptyStock", 1, 0, 500, 0, RequestValidityState::Valid, BuyResult::OK, 400, 1},
        BuyOneCase{"ExactPrice", 1, 0, 100, 0, RequestValidityState::Valid, BuyResult::OK, 0, 1},
        BuyOneCase{"ShortOfCoins", 1, 0, 99, 0, RequestValidityState::Valid, BuyResult::NotEnoughCoin, 99, 0},
        BuyOneCase{"TrophyLocked", 3, 49, 500, -1, RequestValidityState::Valid, BuyResult::NotUnlocked, 500, -1},
        BuyOneCase{"UnlockedByTrophies", 3, 50, 500, -1, RequestValidityState::Valid, BuyResult::OK, 350, 1},
        BuyOneCase{"SwitchedOff", 8, 5000, 5000, -1, RequestValidityState::Invalid, BuyResult::OK, 5000, -1},
        BuyOneCase{"UnknownBooster", 99, 0, 500, -1, RequestValidityState::Invalid, BuyResult::OK, 500, -1}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(BoosterShopTest, BatchAddsItsCountAndChargesItsPrice) {
    Models::BuyBoosterBatchRequest request;
    request.BoosterID = 1;  // five for 400
    EXPECT_EQ(meta->BuyBoosterBatch(player, request).Result, Models::BuyBoosterBatchResponseResult::OK);
    // The account starts with 500 coins and 3 of booster 1, so one batch leaves 500 - 400 = 100
    // coins and 3 + 5 = 8 boosters. The second batch then fails on the 100 coins left.
    EXPECT_EQ(Load(player).Coins, 100);
    EXPECT_EQ(Stock(player, 1), 8);

    EXPECT_EQ(meta->BuyBoosterBatch(player, request).Result, Models::BuyBoosterBatchResponseResult::NotEnoughCoin);
    EXPECT_EQ(Stock(player, 1), 8);

    request.BoosterID = 2;  // sold one by one only
    EXPECT_EQ(meta->BuyBoosterBatch(player, request).RequestValidityState, RequestValidityState::Invalid);
    request.BoosterID = 4;  // needs 150 trophies
    // Raises the coins well above the price, so that the missing trophies are the only thing left
    // to refuse the batch.
    Edit(player, [](Account& account) { account.Coins = 5000; });
    EXPECT_EQ(meta->BuyBoosterBatch(player, request).Result, Models::BuyBoosterBatchResponseResult::NotUnlocked);
    EXPECT_EQ(Load(player).Coins, 5000);
}

TEST_F(BoosterShopTest, FreeBoosterWaitsForItsTimeAfterTheStockRunsOut) {
    using Result = Models::GetFreeBoosterResponseResult;
    Models::GetFreeBoosterRequest request;
    request.BoosterID = 2;
    EXPECT_EQ(meta->GetFreeBooster(player, request).Result, Result::AlreadyHasBooster);

    SetStock(player, 2, 0);
    // The wait counts from the moment the stock is 0. The clock stands still between these lines,
    // so the time can be compared exactly. The minutes are converted before multiplying, so the
    // product is computed in UnixSeconds.
    const UnixSeconds due = clock.Now() + UnixSeconds{options.FreeBoosterMinutes} * 60;
    const auto data = *meta->GetPlayerData(player).PlayerData;
    // Entry 1 is the second booster held; the ASSERT on its id guards the comparison that follows
    // against a changed order.
    const auto& held = data.PlayerBoostersData->UnlockedBoosters->at(1);
    ASSERT_EQ(held.BoosterID, 2);
    EXPECT_EQ(held.NextAvailableForFreeDateTimeString, ServerDateTime::Format(due));

    EXPECT_EQ(meta->GetFreeBooster(player, request).Result, Result::NotAvailable);
    // The earliest moment at which the claim must succeed: the due time less the tolerance allowed
    // for clock differences.
    clock.Set(due - AccountBook::ClockTolerance);
    EXPECT_EQ(meta->GetFreeBooster(player, request).Result, Result::OK);
    EXPECT_EQ(Stock(player, 2), 1);
    // Claiming clears the waiting time, and the one booster gained blocks the next claim until it
    // is used.
    EXPECT_FALSE(Load(player).FindBooster(2)->NextFreeAt.has_value());
    EXPECT_EQ(meta->GetFreeBooster(player, request).Result, Result::AlreadyHasBooster);
}

TEST_F(BoosterShopTest, FreeBoosterIsRefusedForBoostersWithoutTheOffer) {
    Edit(player, [](Account& account) {
        account.Trophies = 60;
        account.HoldBooster(3).Amount = 0;
    });
    // More than 27 hours pass, and 60 trophies exceed the 50 that booster 3 needs, so neither
    // waiting nor the lock explains the refusal.
    clock.Advance(100000);
    Models::GetFreeBoosterRequest request;
    request.BoosterID = 3;
    EXPECT_EQ(meta->GetFreeBooster(player, request).Result, Models::GetFreeBoosterResponseResult::NotAvailable);
    EXPECT_EQ(Stock(player, 3), 0);
}

TEST_F(BoosterShopTest, AdvertsAreCountedPerDayAndSpacedByTheInterval) {
    using Result = Models::GetBoosterFromAdResponseResult;
    Models::GetBoosterFromAdRequest request;
    request.BoosterID = 1;
    EXPECT_EQ(meta->GetBoosterFromAd(player, request).Result, Result::AlreadyHasBooster);

    SetStock(player, 1, 0);
    EXPECT_EQ(meta->GetBoosterFromAd(player, request).Result, Result::OK);
    EXPECT_EQ(Load(player).AdsRemaining, options.AdsPerDay - 1);

    SetStock(player, 1, 0);
    EXPECT_EQ(meta->GetBoosterFromAd(player, request).Result, Result::NoRemainedAd) << "inside the interval";
    // Starts at 1 because one advert was already used above. With three adverts per day the loop
    // would watch two more. Each pass waits out the interval and empties the stock, as either
    // would refuse the advert. The loop has to finish before the daily reset, or the count would
    // come back.
    for (int watched = 1; watched < options.AdsPerDay; ++watched) {
        clock.Advance(UnixSeconds{options.AdIntervalMinutes} * 60);
        SetStock(player, 1, 0);
        ASSERT_EQ(meta->GetBoosterFromAd(player, request).Result, Result::OK) << watched;
    }
    // Waits once more, so that the refusal comes from the used-up count and not from the interval,
    // which gives the same result.
    clock.Advance(UnixSeconds{options.AdIntervalMinutes} * 60);
    SetStock(player, 1, 0);
    EXPECT_EQ(meta->GetBoosterFromAd(player, request).Result, Result::NoRemainedAd) << "count used up";
    EXPECT_EQ(Stock(player, 1), 0);

    // At the reset time the count returns and the next reset is a day later.
    clock.Set(*ServerDateTime::Parse("2030,01,11,00,00,00"));
    const Models::ResetBoosterFromAdResponse reset = meta->ResetBoosterFromAd(player);
    EXPECT_EQ(reset.RemainedAdCountForToday, options.AdsPerDay);
    EXPECT_EQ(reset.AdCountResetDateTimeString, "2030,01,12,00,00,00");
    // The stock is still 0 here, since the refused advert added nothing.
    EXPECT_EQ(meta->GetBoosterFromAd(player, request).Result, Result::OK);

    request.BoosterID = 2;  // has no advert offer
    EXPECT_EQ(meta->GetBoosterFromAd(player, request).RequestValidityState, RequestValidityState::Invalid);
}

TEST_F(BoosterShopTest, ResetBeforeItsTimeChangesNothing) {
    // With the count at 0, a reset granted too early would show up as a higher number in the
    // reply.
    Edit(player, [](Account& account) { account.AdsRemaining = 0; });
    const Models::ResetBoosterFromAdResponse reset = meta->ResetBoosterFromAd(player);
    EXPECT_EQ(reset.RemainedAdCountForToday, 0);
    EXPECT_EQ(reset.AdCountResetDateTimeString, "2030,01,11,00,00,00");
}

} // namespace
} // namespace Quillmere::Server::Testing
