/*
 * Checks the two conversions from match state to message values: a SideState filled by hand
 * becomes a PlayerRoundInfo, and a numeric catalogue type becomes a BoosterEffect. Both work on
 * plain values, so no match is created.
 */
#include "server/match/MatchRecords.h"

#include <gtest/gtest.h>

namespace Quillmere::Server {
namespace {

TEST(MatchRecordsTest, RoundInfoCarriesTheWholeSide)
{
    // The charges and booster limits get the different values 2, 3, 4 and 5, so that two swapped
    // fields show up.
    SideState side;
    side.Dice = {2, 6};
    // Tokens on tiles 0 and 23 cover both ends of the track.
    side.Tokens[0] = TrackToken::Grenade;
    side.Tokens[23] = TrackToken::Health;
    side.Position = 17;
    side.Health = 42;
    side.NukeCharge = 2;
    side.BoosterCharge = 3;
    side.BoosterDiceNumber = 4;
    side.BoosterRequiredDicesToFill = 5;
    side.FirstDieLocked = true;
    side.RollsToUnlock = 2;
    // Tile 3 holds no token, so anything reported there could come only from the mine.
    side.Mines[3] = true;

    const Models::PlayerRoundInfo info = MatchRecords::MakePlayerRoundInfo(side);
    EXPECT_EQ(*info.Dices, (std::vector<std::int32_t>{2, 6}));
    ASSERT_EQ(info.TileTokens->size(), 24u);
    EXPECT_EQ(info.TileTokens->at(0), Models::TileToken::Grenade);
    EXPECT_EQ(info.TileTokens->at(3), Models::TileToken::None) << "mines stay hidden";
    EXPECT_EQ(info.TileTokens->at(23), Models::TileToken::Health);
    EXPECT_EQ(info.Position, 17);
    EXPECT_EQ(info.Health, 42);
    EXPECT_EQ(info.NukeChargeAmount, 2);
    EXPECT_EQ(info.BoosterChargeAmount, 3);
    EXPECT_EQ(info.BoosterGameplayProperties->DiceNumber, 4);
    EXPECT_EQ(info.BoosterGameplayProperties->RequiredDicesToFill, 5);
    EXPECT_TRUE(info.IsFirstDiceLocked);
    EXPECT_EQ(info.RemainingRollingDicesToUnlockFirstDice, 2);

    // RollsToUnlock still holds 2, so the 0 must follow from the lock flag.
    side.FirstDieLocked = false;
    EXPECT_EQ(MatchRecords::MakePlayerRoundInfo(side).RemainingRollingDicesToUnlockFirstDice, 0)
        << "an unlocked die has no rolls left to wait";
}

struct TypeCase {
    std::int32_t Type;
    BoosterEffect Effect;
};

class BoosterTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(BoosterTypes, EveryCatalogueTypeHasItsEffectAndAnUnknownOneIsSafe)
{
    EXPECT_EQ(MatchRecords::ToBoosterEffect(static_cast<Models::BoosterType>(GetParam().Type)), GetParam().Effect);
}

// The types 8 and -1 lie just outside the range 0 to 7 and fall back to Lock, the effect of type
// 0.
INSTANTIATE_TEST_SUITE_P(Types, BoosterTypes,
                         ::testing::Values(TypeCase{0, BoosterEffect::Lock}, TypeCase{1, BoosterEffect::NukeForce},
                                           TypeCase{2, BoosterEffect::Attack}, TypeCase{3, BoosterEffect::Epic},
                                           TypeCase{4, BoosterEffect::Shield}, TypeCase{5, BoosterEffect::NukePlus},
                                           TypeCase{6, BoosterEffect::BombPlus}, TypeCase{7, BoosterEffect::Mine},
                                           TypeCase{8, BoosterEffect::Lock}, TypeCase{-1, BoosterEffect::Lock}));

} // namespace
} // namespace Quillmere::Server
