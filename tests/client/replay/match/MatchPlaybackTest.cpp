// A kept match played back on the "Game" screen, headless on the virtual clock: a match played against the
// scripted server is kept as it ends, and its playback drives the same board to the same end (the dice, the
// walks, the health, the result window) without sending the server anything, then leaves for the menu.
// Pausing stops the playback's time; 2x plays it in half the time.

#include "client/match/board/Pawn.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/network/MatchTraffic.h"
#include "client/match/towers/Tower.h"
#include "client/replay/match/MatchKeeper.h"
#include "client/replay/match/MatchPlayback.h"
#include "client/replay/match/MatchReplays.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Screens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/client/match/support/MatchFixture.h"
#include "tests/support/TemporaryDirectory.h"

#include <fstream>
#include <string>

namespace Quillmere::Match::Testing {
namespace {

using Models::TileToken;
using Replay::MatchPlayback;

class MatchPlaybackTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Screens::GameScreenLayout::Register();
        Engine::Screens::Register("MainMenu", [](Engine::Node& root) { root.CreateChild("Menu"); });
        keeper.Install();
    }

    void TearDown() override {
        MatchTraffic::ReplayPlayerID.reset();
        MatchTraffic::NowSource = nullptr;
        MatchFixture::TearDown();
    }

    static bool Press(Engine::Node* node) {
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && node->ActiveInHierarchy() && button->Click();
    }

    GameplayController* Live() const { return GameplayController::Instance(); }
    EndGameWinodw* Window() const { return TopCanvas::Instance()->EndWindow(); }

    // What the board shows at the end of a match.
    struct EndState {
        std::array<int, 2> downDice{}, upDice{};
        int downTile = 0, upTile = 0, downHealth = 0, upHealth = 0;
        // The match clock, which counts on the playback's time as it did on the wall clock.
        std::string timer;
        bool operator==(const EndState&) const = default;
    };
    EndState Snapshot() const {
        return {Live()->DiceOf(Side::Down)->nums, Live()->DiceOf(Side::Up)->nums,
                Live()->PawnOf(Side::Down)->currentTileNumber, Live()->PawnOf(Side::Up)->currentTileNumber,
                Live()->Ui(Side::Down)->HealthAmount(), Live()->Ui(Side::Up)->HealthAmount(),
                Live()->GetViews().timerText->Text()};
    }

    // One match against the scripted server, from the room to the result window and back to the menu.
    void PlayLiveMatch() {
        Connect();
        Engine::Screens::Load("Game");
        world.SetFrameDelta(TimingFrame);
        world.StepFrame();
        ASSERT_TRUE(StepVirtual(0.1, [&] { return Live() && Live()->gameStarted; }));
        QueueMovePawnEnded(RoundInfo(6, 2, Tokens({{1, TileToken::Health}}), 4));
        ASSERT_TRUE(StepVirtual(2, [&] { return Live()->DiceOf(Side::Down)->canClick; }));
        Step(2.5); // a person's moment before the tap, once the matchmaking popup has gone
        ASSERT_TRUE(Press(Live()->DiceOf(Side::Down)->GetNode()->Find("Dice2")));
        ASSERT_TRUE(WaitReceived("MovePawnRequest", 1));
        ASSERT_TRUE(StepVirtual(3, [&] { return !Live()->PawnOf(Side::Down)->IsWalking(); }));
        ASSERT_TRUE(WaitReceived("MovePawnEndedRequest", 1));
        ASSERT_TRUE(StepUntil([&] { return Live()->DiceOf(Side::Down)->nums == std::array<int, 2>{6, 2}; }));
        Step(1);
        Models::OpponentMovePawnEvent move;
        move.DiceIndex = 0;
        ASSERT_TRUE(SendEvent(move, [&] { return Live()->PawnOf(Side::Up)->IsWalking(); }));
        Models::PlayerStatusUpdatedEvent hit;
        hit.PlayerID = LocalPlayerID;
        hit.Action = Models::PlayerAction::GotHitWithGrenade;
        hit.ChangeAmount = 15;
        hit.FinalHealth = 85;
        // The hit shows after a delay of the match's own time; the event itself crosses a real socket first,
        // and the opponent's grenade throw shows it has arrived.
        ASSERT_TRUE(SendEvent(hit, [&] { return Live()->TowerOf(Side::Up)->GetViews().charAnim->WasStarted("GrenadeThrow"); }));
        ASSERT_TRUE(StepVirtual(2, [&] { return Live()->Ui(Side::Down)->HealthAmount() == 85; }));
        Models::OpponentMovePawnEndedEvent ended;
        ended.PlayerRoundInfo = RoundInfo(3, 3, Tokens({}), 2);
        ASSERT_TRUE(SendEvent(ended, [&] { return Live()->DiceOf(Side::Up)->nums == std::array<int, 2>{3, 3}; }));
        Step(1);
        Models::MatchEndEvent end;
        end.Result = Models::GameResult::Win;
        end.PlayersHealth = std::vector<std::int32_t>{85, 100};
        end.CoinChange = 40;
        end.TrophyChange = 20;
        ASSERT_TRUE(SendEvent(end, [&] { return Live()->gameEnded; }));
        ASSERT_TRUE(StepVirtual(3.2, [&] { return Window()->IsOpen(); }));
        liveEnd = Snapshot();
        ASSERT_TRUE(Press(Window()->GetViews().closeButton));
        ASSERT_TRUE(StepVirtual(1.2, [&] { return Engine::Screens::ActiveName() == "MainMenu"; }));
    }

    // Starts the newest kept match and runs until its playback is on screen.
    MatchPlayback* StartPlayback() {
        if (!Replay::MatchReplays::PlayNewest(keeper.Store()))
            return nullptr;
        StepVirtual(0.05, [] { return MatchPlayback::Instance() != nullptr; });
        world.StepFrame();
        return MatchPlayback::Instance();
    }

    // Virtual seconds until the playback shows its result.
    double SecondsToResult(MatchPlayback& playback) {
        const double from = world.GetClock().UnscaledTime();
        StepVirtual(60, [&] { return playback.ShowsResult(); });
        return world.GetClock().UnscaledTime() - from;
    }

    TestSupport::TemporaryDirectory dataDir{"match-playback"};
    Replay::MatchKeeper keeper{Replay::MatchStore::In(dataDir.Path())};
    EndState liveEnd;
};

TEST_F(MatchPlaybackTest, AKeptMatchPlaysBackToTheSameEndWithoutSendingAndLeavesForTheMenu) {
    ASSERT_NO_FATAL_FAILURE(PlayLiveMatch());
    ASSERT_EQ(keeper.Store().List().size(), 1u);
    const int moves = Received("MovePawnRequest"), walksEnded = Received("MovePawnEndedRequest");

    MatchPlayback* playback = StartPlayback();
    ASSERT_NE(playback, nullptr);
    EXPECT_TRUE(MatchTraffic::Replaying());
    EXPECT_EQ(log.Count("replay start"), 1);
    // A person's tap on the local dice, as soon as they can be chosen, meets the playback's shield: only
    // the stored tap, a moment later, chooses.
    ASSERT_TRUE(StepVirtual(5, [&] { return Live()->gameStarted && Live()->DiceOf(Side::Down)->canClick; }));
    Engine::Node* die = Live()->DiceOf(Side::Down)->GetNode()->Find("Dice1");
    const std::optional<Engine::ScreenRect> dieRect = Engine::UiRaycaster::ScreenRectOf(*die);
    ASSERT_TRUE(dieRect);
    // The matchmaking popup closes over the board first.
    ASSERT_TRUE(StepVirtual(2, [&] {
        const Engine::Node* front = Engine::UiRaycaster::Raycast(world.GetWorld(), dieRect->Center());
        return front && front->Name() != "Popup";
    }));
    ASSERT_TRUE(Live()->DiceOf(Side::Down)->canClick);
    const int clicked = log.Count("Dice>Clicked");
    Engine::Input::PointerDown(dieRect->Center());
    world.StepFrame();
    Engine::Input::PointerUp(dieRect->Center());
    world.StepFrame();
    EXPECT_EQ(log.Count("Dice>Clicked"), clicked);
    EXPECT_TRUE(Live()->DiceOf(Side::Down)->canClick);

    Engine::Node* pause = world.GetWorld().Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const std::optional<Engine::ScreenRect> pauseRect = Engine::UiRaycaster::ScreenRectOf(*pause);
    ASSERT_TRUE(pauseRect);
    ASSERT_TRUE(StepVirtual(30, [&] { return Window()->IsOpen(); }));
    EXPECT_EQ(Snapshot(), liveEnd);
    EXPECT_EQ(log.Count("result Win"), 2);
    // The stored tap chose the same die on the same dice: the local pawn walked the 4 tiles it did live.
    EXPECT_EQ(Live()->PawnOf(Side::Down)->currentTileNumber, 4);
    ASSERT_TRUE(StepVirtual(1, [&] { return playback->ShowsResult(); }));
    EXPECT_EQ(log.Count("replay end"), 1);
    // The result window stands over the board, with nothing of the playback's controls over it.
    Step(0.1);
    const Engine::Node* front = Engine::UiRaycaster::Raycast(world.GetWorld(), pauseRect->Center());
    ASSERT_NE(front, nullptr);
    EXPECT_FALSE(front->IsDescendantOf(*pause) || front == pause) << front->Name();
    EXPECT_FALSE(pause->ActiveInHierarchy());

    // The watched match's own "Replay" plays it once more, to the same end, even when a newer kept file
    // (here one that does not read) stands beside it.
    {
        std::ofstream newer(keeper.Store().Folder() / "match-2.qmr", std::ios::binary);
        newer << "QMMR";
    }
    ASSERT_TRUE(Press(Window()->GetViews().replayButton));
    ASSERT_TRUE(StepVirtual(0.1, [&] { return log.Count("replay start") == 2; }));
    playback = MatchPlayback::Instance();
    ASSERT_NE(playback, nullptr);
    ASSERT_TRUE(StepVirtual(30, [&] { return playback->ShowsResult(); }));
    EXPECT_EQ(Snapshot(), liveEnd);
    ASSERT_TRUE(StepVirtual(3.5, [&] { return Engine::Screens::ActiveName() == "MainMenu"; }));

    // Nothing went to the server, and the next match is a live one again.
    Step(0.5);
    EXPECT_EQ(Received("MovePawnRequest"), moves);
    EXPECT_EQ(Received("MovePawnEndedRequest"), walksEnded);
    EXPECT_EQ(Received("FindMatchRequest"), 0);
    EXPECT_FALSE(MatchTraffic::Replaying());
    EXPECT_EQ(world.GetClock().TimeScale(), 1.0f);
    // The playbacks are not kept as matches of their own: the live match and the file put beside it.
    EXPECT_EQ(keeper.Store().List().size(), 2u);
}

TEST_F(MatchPlaybackTest, PauseStopsThePlaybackAndDoubleSpeedHalvesIt) {
    ASSERT_NO_FATAL_FAILURE(PlayLiveMatch());

    MatchPlayback* playback = StartPlayback();
    ASSERT_NE(playback, nullptr);
    const double normal = SecondsToResult(*playback);
    ASSERT_TRUE(playback->ShowsResult());
    ASSERT_TRUE(StepVirtual(4, [&] { return Engine::Screens::ActiveName() == "MainMenu"; }));

    playback = StartPlayback();
    ASSERT_NE(playback, nullptr);
    Step(2);
    playback->TogglePause();
    const std::int64_t pausedAt = playback->Clock().Milliseconds();
    const std::size_t playedAt = playback->Played();
    const int downTile = Live()->PawnOf(Side::Down)->currentTileNumber;
    Step(5);
    EXPECT_EQ(playback->Clock().Milliseconds(), pausedAt);
    EXPECT_EQ(playback->Played(), playedAt);
    EXPECT_EQ(Live()->PawnOf(Side::Down)->currentTileNumber, downTile);
    EXPECT_EQ(world.GetClock().TimeScale(), 0.0f);
    playback->TogglePause();
    playback->ToggleFast();
    const double rest = SecondsToResult(*playback);
    ASSERT_TRUE(playback->ShowsResult());
    // 2 s at normal speed, 5 s paused, then the rest at twice the speed.
    EXPECT_NEAR(rest, (normal - 2) / 2, 0.1);
    // At twice the speed a frame spans twice the playback's time, so the end may come a frame later: the
    // clock's whole second may turn over in it. The rest of the end is the same.
    EndState end = Snapshot();
    ASSERT_FALSE(end.timer.empty());
    EXPECT_NEAR(std::stoi(end.timer), std::stoi(liveEnd.timer), 1) << end.timer << " against " << liveEnd.timer;
    end.timer = liveEnd.timer;
    EXPECT_EQ(end, liveEnd);
}

} // namespace
} // namespace Quillmere::Match::Testing
