// A whole match on the "Game" screen, headless, from a stored room and a scripted server's events to the
// result window and back to "MainMenu", pressing the buttons a person would.

#include "client/match/board/Pawn.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/towers/Tower.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Screens.h"
#include "engine/ui/Button.h"
#include "tests/client/match/support/MatchFixture.h"

namespace Quillmere::Match::Testing {
namespace {

using Models::TileToken;

class MatchFlowTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Screens::GameScreenLayout::Register();
        Engine::Screens::Register("MainMenu", [](Engine::Node& root) { root.CreateChild("Menu"); });
    }

    static bool Press(Engine::Node* node) {
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && node->ActiveInHierarchy() && button->Click();
    }

    GameplayController* Live() const { return GameplayController::Instance(); }
};

TEST_F(MatchFlowTest, AWholeMatchPlaysFromTheStoredRoomToTheResultWindowAndBackToTheMenu) {
    Connect();
    Engine::Screens::Load("Game");
    world.SetFrameDelta(TimingFrame);
    world.StepFrame();
    ASSERT_EQ(Engine::Screens::ActiveName(), "Game");
    ASSERT_TRUE(StepVirtual(0.1, [&] { return Live() && Live()->gameStarted; }));

    // The local player picks the second die once the pair is selectable.
    QueueMovePawnEnded(RoundInfo(6, 2, Tokens({{1, TileToken::Health}}), 4));
    ASSERT_TRUE(StepVirtual(2, [&] { return Live()->DiceOf(Side::Down)->canClick; }));
    ASSERT_TRUE(Press(Live()->DiceOf(Side::Down)->GetNode()->Find("Dice2")));
    ASSERT_TRUE(WaitReceived("MovePawnRequest", 1));
    ASSERT_TRUE(StepVirtual(3, [&] { return !Live()->PawnOf(Side::Down)->IsWalking(); }));
    ASSERT_TRUE(WaitReceived("MovePawnEndedRequest", 1));
    ASSERT_TRUE(StepUntil([&] { return Live()->DiceOf(Side::Down)->nums == std::array<int, 2>{6, 2}; }));

    // The opponent walks and its grenade hits the local tower.
    Models::OpponentMovePawnEvent move;
    move.DiceIndex = 0;
    ASSERT_TRUE(SendEvent(move, [&] { return Live()->PawnOf(Side::Up)->IsWalking(); }));
    Models::PlayerStatusUpdatedEvent hit;
    hit.PlayerID = LocalPlayerID;
    hit.Action = Models::PlayerAction::GotHitWithGrenade;
    hit.ChangeAmount = 15;
    hit.FinalHealth = 85;
    ASSERT_TRUE(SendEvent(hit, [&] { return Live()->TowerOf(Side::Up)->GetViews().charAnim->WasStarted("GrenadeThrow"); }));
    ASSERT_TRUE(StepVirtual(2, [&] { return Live()->Ui(Side::Down)->HealthAmount() == 85; }));
    Models::OpponentMovePawnEndedEvent ended;
    ended.PlayerRoundInfo = RoundInfo(3, 3, Tokens({}), 2);
    ASSERT_TRUE(SendEvent(ended, [&] { return Live()->DiceOf(Side::Up)->nums == std::array<int, 2>{3, 3}; }));

    // The server ends the match; the result window opens 3 s later and its close button leaves the screen.
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Win;
    end.PlayersHealth = std::vector<std::int32_t>{85, 0};
    end.CoinChange = 40;
    end.TrophyChange = 20;
    ASSERT_TRUE(SendEvent(end, [&] { return Live()->gameEnded; }));
    EndGameWinodw* window = TopCanvas::Instance()->EndWindow();
    ASSERT_TRUE(StepVirtual(3.2, [&] { return window->IsOpen(); }));
    EXPECT_EQ(log.Count("result Win"), 1);
    ASSERT_TRUE(Press(window->GetViews().closeButton));
    ASSERT_TRUE(StepVirtual(1.2, [&] { return Engine::Screens::ActiveName() == "MainMenu"; }));
    EXPECT_EQ(GameplayController::Instance(), nullptr);
    EXPECT_EQ(GameplayNetwork::Instance(), nullptr);
    EXPECT_FALSE(Account::ServerManager::SendPlayerBackAfterReconnect);
}

} // namespace
} // namespace Quillmere::Match::Testing
