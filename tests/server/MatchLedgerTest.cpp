// What a match takes (a stocked booster) and what its end stores for each person.

#include "tests/server/MetaGameFixture.h"

namespace Quillmere::Server::Testing {
namespace {

// Feeds hand-made match results to the ledger and reads the accounts back, without playing a
// match. Two players are created before each test; some tests then adjust stock or trophies, and
// Record stores both seats of a result in one call. The seat tests check what is needed before a
// match: a person's seat from the account and a computer's seat drawn to suit it.
class MatchLedgerTest : public MetaGameFixture {
protected:
    void SetUp() override {
        winner = NewPlayer("winner-device");
        loser = NewPlayer("loser-device");
    }

    // The first seat is always the player called winner, whatever the outcome says. A winning seat
    // brings 50 coins, a losing seat names booster 2 as the one it loses, and a draw does neither.
    MatchResult Result(SeatOutcome first, SeatOutcome second, int firstTrophies, int secondTrophies) {
        MatchResult result;
        result.Reason = MatchEndReason::HealthZero;
        result.Seats[0] = MatchSeatResult{winner, first, firstTrophies, first == SeatOutcome::Win ? 50 : 0,
                                          first == SeatOutcome::Lose ? std::optional<std::int32_t>(2) : std::nullopt, 40};
        result.Seats[1] = MatchSeatResult{loser, second, secondTrophies, second == SeatOutcome::Win ? 50 : 0,
                                          second == SeatOutcome::Lose ? std::optional<std::int32_t>(2) : std::nullopt, 0};
        return result;
    }

    int winner = 0;
    int loser = 0;
};

TEST_F(MatchLedgerTest, SeatNeedsAnActiveBoosterInStock) {
    const std::optional<MatchPlayerConfig> seat = ledger->SeatFor(winner, 2);
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->PlayerID, winner);
    EXPECT_EQ(seat->BoosterID, 2);
    EXPECT_EQ(seat->Booster, BoosterEffect::NukeForce);
    EXPECT_EQ(seat->BoosterDiceNumber, catalogue.FindBooster(2)->GameplayProperties->DiceNumber);
    EXPECT_FALSE(seat->IsBot);

    // Only the stock changes: the booster is still held and active, so the refusal that follows
    // comes from the empty stock alone.
    SetStock(winner, 2, 0);
    EXPECT_FALSE(ledger->SeatFor(winner, 2)) << "empty stock";
    EXPECT_FALSE(ledger->SeatFor(winner, 3)) << "not held";
    EXPECT_FALSE(ledger->SeatFor(winner, 8)) << "switched off";
    EXPECT_FALSE(ledger->SeatFor(winner, 42)) << "unknown";
}

TEST_F(MatchLedgerTest, BotSeatIsAComputerNearThePlayersTrophies) {
    MatchPlayerConfig person = *ledger->SeatFor(winner, 1);
    // Changes just this copy of the seat, not the stored account, so the computer's trophies must
    // follow the seat it is given.
    person.Trophy = 500;
    // The computer is drawn at random, so one draw would prove little. Every one of the 20 must
    // land between 460 and 540 trophies.
    for (int i = 0; i < 20; ++i) {
        const MatchPlayerConfig bot = ledger->BotSeatFor(person, random);
        EXPECT_TRUE(bot.IsBot);
        EXPECT_EQ(bot.PlayerID, 0);
        EXPECT_FALSE(bot.Username.empty());
        EXPECT_NEAR(bot.Trophy, 500, 40);
        EXPECT_TRUE(catalogue.FindBooster(bot.BoosterID)->IsActive);
        EXPECT_TRUE(catalogue.IsAvatarActive(bot.Avatar));
    }
}

TEST_F(MatchLedgerTest, OutcomeUpdatesTrophiesCoinsStatisticsAndTheLosersBooster) {
    // Fewer than the 20 the loss takes: 10 - 20 would be -10, which shows the floor at zero. The
    // highest count must still read 10 afterwards.
    Edit(loser, [](Account& account) { account.Trophies = 10; });
    ASSERT_TRUE(ledger->Record(Result(SeatOutcome::Win, SeatOutcome::Lose, 30, -20)));
    const Account won = Load(winner);
    const Account lost = Load(loser);
    EXPECT_EQ(won.Trophies, 30);
    EXPECT_EQ(won.HighestTrophies, 30);
    // The 50 coins of the winning seat on top of the 500 the account began with.
    EXPECT_EQ(won.Coins, 550);
    EXPECT_EQ(won.Games, 1);
    EXPECT_EQ(won.Wins, 1);
    EXPECT_EQ(won.WinStreak, 1);
    EXPECT_EQ(won.FindBooster(2)->Amount, 2) << "the winner keeps the booster";
    EXPECT_EQ(lost.Trophies, 0) << "trophies never drop below zero";
    EXPECT_EQ(lost.Losses, 1);
    EXPECT_EQ(lost.FindBooster(2)->Amount, 1);
    EXPECT_EQ(lost.HighestTrophies, 10);
}

TEST_F(MatchLedgerTest, StreaksEndOnALossOrADraw) {
    // The streak runs 1, 2, 0, 1, 2, 3, 0: the draw ends the first run, the loss ends the second,
    // and the best stays at 3.
    const SeatOutcome sequence[] = {SeatOutcome::Win, SeatOutcome::Win, SeatOutcome::Draw, SeatOutcome::Win,
                                    SeatOutcome::Win, SeatOutcome::Win, SeatOutcome::Lose};
    for (SeatOutcome outcome : sequence) {
        const SeatOutcome other = outcome == SeatOutcome::Win ? SeatOutcome::Lose
                                  : outcome == SeatOutcome::Lose ? SeatOutcome::Win
                                                                 : SeatOutcome::Draw;
        // Refilled every round, because each loss takes one booster. The second player loses five
        // times, more than the starting stock of 2 would cover.
        SetStock(winner, 2, 5);
        SetStock(loser, 2, 5);
        ASSERT_TRUE(ledger->Record(Result(outcome, other, 0, 0)));
    }
    const Account account = Load(winner);
    EXPECT_EQ(account.Games, 7);
    EXPECT_EQ(account.Wins, 5);
    EXPECT_EQ(account.Draws, 1);
    EXPECT_EQ(account.Losses, 1);
    EXPECT_EQ(account.WinStreak, 0);
    EXPECT_EQ(account.MaxWinStreak, 3);
}

TEST_F(MatchLedgerTest, LosingTheLastFreeBoosterStartsItsFreeTimer) {
    SetStock(loser, 2, 1);
    ASSERT_TRUE(ledger->Record(Result(SeatOutcome::Win, SeatOutcome::Lose, 30, -20)));
    const Account account = Load(loser);
    const HeldBooster* held = account.FindBooster(2);
    EXPECT_EQ(held->Amount, 0);
    ASSERT_TRUE(held->NextFreeAt);
    // The test clock stands still during the call, so the time can be compared exactly. The
    // minutes are converted to UnixSeconds before the multiplication, which then runs in that
    // type.
    EXPECT_EQ(*held->NextFreeAt, clock.Now() + UnixSeconds{options.FreeBoosterMinutes} * 60);
}

TEST_F(MatchLedgerTest, ReachingTrophiesUnlocksBoostersAndRoadSteps) {
    // Starting from zero, 60 trophies pass the 50 that booster 3 needs in a single result.
    // Unlocking adds the entry but no stock, hence the amount of 0 below.
    ASSERT_TRUE(ledger->Record(Result(SeatOutcome::Win, SeatOutcome::Lose, 60, -20)));
    const Account account = Load(winner);
    ASSERT_NE(account.FindBooster(3), nullptr) << "booster 3 unlocks at 50 trophies";
    EXPECT_EQ(account.FindBooster(3)->Amount, 0);
    // Copies the steps out, because the response is a temporary that is gone at the end of this
    // statement.
    const auto road = *meta->GetPlayerData(winner).PlayerData->PlayerProgressionRewards;
    EXPECT_EQ(road[1].PlayerProgressionRewardStatus, Models::PlayerProgressionRewardStatus::CanClaim);
}

} // namespace
} // namespace Quillmere::Server::Testing
