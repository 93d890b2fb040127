// What the turns tell the server and what they leave on the board: the pick names the die that was taken,
// only the local walk is reported and only while the match runs, and a walk that completes no lap keeps the
// tokens the board shows whatever list the end-of-move reply carries.

#include "client/match/board/Pawn.h"
#include "client/match/board/Tile.h"
#include "client/match/dice/Dice.h"
#include "engine/animation/Animator.h"
#include "tests/client/match/support/MatchFixture.h"

#include <mutex>
#include <vector>

namespace Quillmere::Match::Testing {
namespace {

using Models::TileToken;

class TurnReportsTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // This server records the die of every pick and answers each end of a walk with the next round.
        peer.SetResponder([this](const Models::Message& request) -> std::unique_ptr<Models::Message> {
            const std::string type = request.TypeName();
            if (type == "MovePawnRequest") {
                std::lock_guard lock(picksMutex);
                picks.push_back(static_cast<const Models::MovePawnRequest&>(request).DiceIndex);
                return std::make_unique<Models::MovePawnResponse>();
            }
            if (type == "MovePawnEndedRequest") {
                auto reply = std::make_unique<Models::MovePawnEndedResponse>();
                reply->PlayerRoundInfo = RoundInfo(1, 2, Tokens({{6, TileToken::Damage}, {9, TileToken::Grenade}}), 4);
                return reply;
            }
            return nullptr;
        });
    }

    std::vector<std::int32_t> Picks() {
        std::lock_guard lock(picksMutex);
        return picks;
    }
    Dice* DiceDown() const { return controller->DiceOf(Side::Down); }
    Tile* TileOf(Side side, int index) const { return controller->GetTiles(side)->Child(index)->GetComponent<Tile>(); }
    // Waits until the local pair can be picked from.
    bool Selectable() { return StepVirtual(2, [&] { return DiceDown()->canClick; }); }
    // Waits (in virtual time) for the local walk to end and then (in real time) for the reply's dice.
    bool NextRoundArrives() {
        return StepVirtual(3, [&] { return !controller->PawnOf(Side::Down)->IsWalking(); }) &&
               StepUntil([&] { return DiceDown()->nums == std::array<int, 2>{1, 2}; });
    }

    std::mutex picksMutex;
    std::vector<std::int32_t> picks;
};

TEST_F(TurnReportsTest, ThePickTellsTheServerWhichDieWasTaken) {
    StartMatch(); // the local dice show 3 and 4
    ASSERT_TRUE(Selectable());
    DiceDown()->Clicked(1);
    ASSERT_TRUE(StepUntil([&] { return Picks().size() == 1; }));
    EXPECT_EQ(Picks(), std::vector<std::int32_t>{1});

    // The walk of 4 ends, the reply brings 1 and 2; the first die is taken this time.
    ASSERT_TRUE(NextRoundArrives());
    ASSERT_TRUE(Selectable());
    DiceDown()->Clicked(0);
    ASSERT_TRUE(StepUntil([&] { return Picks().size() == 2; }));
    EXPECT_EQ(Picks(), (std::vector<std::int32_t>{1, 0}));
    ASSERT_TRUE(StepVirtual(1, [&] { return !controller->PawnOf(Side::Down)->IsWalking(); }));
    EXPECT_EQ(controller->PawnOf(Side::Down)->currentTileNumber, 5);
}

TEST_F(TurnReportsTest, ALocalWalkThatEndsAfterTheMatchEndIsNotReported) {
    StartMatch();
    ASSERT_TRUE(Selectable());
    DiceDown()->Clicked(1); // four steps, two seconds
    ASSERT_TRUE(WaitReceived("MovePawnRequest", 1));
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Lose;
    end.PlayersHealth = std::vector<std::int32_t>{0, 40};
    ASSERT_TRUE(SendEvent(end, [&] { return controller->gameEnded; }));

    ASSERT_TRUE(StepVirtual(3, [&] { return !controller->PawnOf(Side::Down)->IsWalking(); }));
    StepUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(Received("MovePawnEndedRequest"), 0);
}

TEST_F(TurnReportsTest, AfterTheEndATapOnTheDiceMarksNoDestinationAndSendsNothing) {
    StartMatch(); // the local dice show 3 and 4
    ASSERT_TRUE(Selectable());
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Win;
    end.PlayersHealth = std::vector<std::int32_t>{50, 0};
    ASSERT_TRUE(SendEvent(end, [&] { return controller->gameEnded; }));
    DiceDown()->Clicked(1);
    EXPECT_FALSE(TileOf(Side::Down, 4)->DestinationIndicatorAnimator()->WasStarted("DestinationIndicator_Appearance"));
    EXPECT_FALSE(controller->PawnOf(Side::Down)->IsWalking());
    StepUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(Received("MovePawnRequest"), 0);
}

TEST_F(TurnReportsTest, TheOpponentsWalkEndsWithoutAReport) {
    StartMatch(); // the opponent's dice show 2 and 5
    Models::OpponentMovePawnEvent move;
    move.DiceIndex = 1;
    ASSERT_TRUE(SendEvent(move, [&] { return controller->PawnOf(Side::Up)->IsWalking(); }));
    ASSERT_TRUE(StepVirtual(3, [&] { return !controller->PawnOf(Side::Up)->IsWalking(); }));
    EXPECT_EQ(controller->PawnOf(Side::Up)->currentTileNumber, 5); // the die at index 1
    StepUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(Received("MovePawnEndedRequest"), 0);
}

TEST_F(TurnReportsTest, AWalkThatCompletesNoLapKeepsTheTokensTheBoardShows) {
    StartMatch(); // the first deal: a health token on tile 1
    Step(0.5);
    const int resets = Played("reset");
    ASSERT_EQ(TileOf(Side::Down, 1)->TileToken(), TileToken::Health);
    ASSERT_TRUE(Selectable());
    DiceDown()->Clicked(1); // from tile 0 to tile 4
    ASSERT_TRUE(NextRoundArrives());
    Step(0.5);
    // The reply's list (damage on 6, grenade on 9) is not laid: no lap was completed.
    EXPECT_EQ(TileOf(Side::Down, 1)->TileToken(), TileToken::Health);
    EXPECT_EQ(TileOf(Side::Down, 6)->TileToken(), TileToken::None);
    EXPECT_EQ(TileOf(Side::Down, 9)->TileToken(), TileToken::None);
    EXPECT_EQ(Played("reset"), resets);
}

} // namespace
} // namespace Quillmere::Match::Testing
