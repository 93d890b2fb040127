// The --autoplay bot in the match presses what a person would: a selectable die (never the locked first
// one), the fire button at three charges, the full booster card and the result window's close button; with
// --matches it ends the run once back on the menu.

#include "app/client/MatchAutoplay.h"
#include "client/match/board/Pawn.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "engine/scene/Application.h"
#include "engine/scene/Screens.h"
#include "engine/ui/Button.h"
#include "tests/client/match/support/MatchFixture.h"

namespace Quillmere::Match::Testing {
namespace {

class MatchAutoplayTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Screens::GameScreenLayout::Register();
        Engine::Screens::Register("MainMenu", [](Engine::Node& root) { root.CreateChild("Menu"); });
    }

    App::MatchAutoplay* Open(int matches) {
        auto* bot = world->PersistentRoot().CreateChild("MatchAutoplay")->AddComponent<App::MatchAutoplay>(matches);
        Connect();
        Engine::Screens::Load("Game");
        Step(0.05);
        return bot;
    }

    GameplayController* Live() const { return GameplayController::Instance(); }
    int Clicks(Engine::Node* node) const { return node->GetComponent<Engine::Button>()->ClickCount(); }
};

TEST_F(MatchAutoplayTest, PicksADieOnceThePairIsSelectable) {
    Open(0);
    ASSERT_TRUE(Live() && Live()->gameStarted);
    Dice* dice = Live()->DiceOf(Side::Down);
    Step(0.5);
    EXPECT_FALSE(dice->canClick); // still rolling: nothing to press
    EXPECT_FALSE(Live()->PawnOf(Side::Down)->IsWalking());
    ASSERT_TRUE(StepVirtual(2, [&] { return Live()->PawnOf(Side::Down)->IsWalking(); }));
    EXPECT_EQ(Clicks(dice->GetNode()->Find("Dice2")), 1); // 3 and 4: the larger walks further
    EXPECT_TRUE(WaitReceived("MovePawnRequest", 1));
}

TEST_F(MatchAutoplayTest, NeverPressesTheLockedFirstDie) {
    // A 6 on the locked first die would otherwise be the bot's choice.
    GameplayNetwork::RoomPlayers[0].PlayerRoundInfo->Dices = std::vector<std::int32_t>{6, 1};
    Open(0);
    Dice* dice = Live()->DiceOf(Side::Down);
    dice->dice1Deactive = true;
    ASSERT_TRUE(StepVirtual(2, [&] { return Live()->PawnOf(Side::Down)->IsWalking(); }));
    EXPECT_EQ(Clicks(dice->GetNode()->Find("Dice1")), 0);
    EXPECT_EQ(Clicks(dice->GetNode()->Find("Dice2")), 1);
}

TEST_F(MatchAutoplayTest, FiresTheNukeAtThreeChargesAndUsesTheFullBoosterCard) {
    Open(0);
    Step(1.5); // the opening roll has ended and set the card to the server's count
    GameplayUi* ui = Live()->Ui(Side::Down);
    ui->AddEnergy(0);
    ui->AddEnergy(0);
    Step(0.5);
    EXPECT_EQ(ui->EnergyAmount(), 2); // two charges are kept
    ui->AddEnergy(0);
    ASSERT_TRUE(StepVirtual(0.5, [&] { return ui->EnergyAmount() == 0; }));
    EXPECT_TRUE(WaitReceived("UseNukeRequest", 1));

    Live()->CheckBoosterDice(Side::Down, {6, 6}, 2);
    Step(0.5);
    EXPECT_EQ(ui->BoosterChargedAmount(), 2);
    Live()->CheckBoosterDice(Side::Down, {6, 1}, 3);
    ASSERT_TRUE(StepVirtual(0.5, [&] { return ui->BoosterChargedAmount() == 0; }));
    EXPECT_TRUE(WaitReceived("UseBoosterRequest", 1));
}

TEST_F(MatchAutoplayTest, ClosesTheResultWindowAndEndsTheRunBackOnTheMenu) {
    App::MatchAutoplay* bot = Open(1);
    bool quit = false;
    const int subscription = Engine::Application::OnQuit().Subscribe([&] { quit = true; });
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Lose;
    end.PlayersHealth = std::vector<std::int32_t>{0, 20};
    ASSERT_TRUE(SendEvent(end, [&] { return Live()->gameEnded; }));
    ASSERT_TRUE(StepVirtual(3.2, [&] { return TopCanvas::Instance()->EndWindow()->IsOpen(); }));
    Step(0.05);
    EXPECT_EQ(Clicks(TopCanvas::Instance()->EndWindow()->GetViews().closeButton), 0); // still reading it
    Step(App::MatchAutoplay::ResultReadSeconds);
    EXPECT_EQ(Clicks(TopCanvas::Instance()->EndWindow()->GetViews().closeButton), 1);
    EXPECT_FALSE(quit);
    ASSERT_TRUE(StepVirtual(1.2, [&] { return Engine::Screens::ActiveName() == "MainMenu"; }));
    EXPECT_EQ(bot->MatchesFinished(), 1);
    EXPECT_TRUE(quit);
    EXPECT_EQ(Engine::Application::ExitCode(), 0);
    Engine::Application::OnQuit().Unsubscribe(subscription);
}

} // namespace
} // namespace Quillmere::Match::Testing
