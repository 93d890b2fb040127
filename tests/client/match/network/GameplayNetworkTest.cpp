// The match network adapter against a scripted game server on loopback: the start sequence, the requests
// the player's taps send, the server's events turned into calls for the right side, the pause and return,
// and the full board resynchronisation.

#include "client/match/board/Pawn.h"
#include "client/match/board/Tile.h"
#include "client/match/boosters/BoosterObject.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Application.h"
#include "engine/ui/TextLabel.h"
#include "engine/scene/Screens.h"
#include "tests/client/match/support/MatchFixture.h"

namespace Quillmere::Match::Testing {
namespace {

using Models::TileToken;

// Most tests call StartMatch on the default room, or StoreRoom first for another one; a few call
// Connect and BuildScreen themselves to look at the moment of starting. Server traffic then
// arrives through SendEvent or a prepared response. Their conditions wait for the message to take
// effect, while Step carries animations and delays forward. The checks read the controller, dice,
// HUD, message log and the requests the server received. Side::Down is the local player's half
// whatever the room order, so room index and side must not be mixed up.
class GameplayNetworkTest : public MatchFixture {
protected:
    Dice* DiceDown() const { return controller->DiceOf(Side::Down); }
    Dice* DiceUp() const { return controller->DiceOf(Side::Up); }
    // A pair that was not rolled holds zeros, so one non-zero number is enough to count as rolled.
    bool Rolled(Dice* dice) const { return dice->nums[0] != 0 || dice->nums[1] != 0; }
};

// The start instant and the banner run on separate times: the banner goes at 1.5 s, but the match
// must wait until 2.5 s.
TEST_F(GameplayNetworkTest, AStartInTheFutureShowsTheBannerAndWaitsForTheStartInstant) {
    // The room must be stored before the screen is built, because the adapter reads it when it
    // starts. The end lies 62 - 2.5 = 59.5 s after the start, which gives the remaining time
    // checked below.
    StoreRoom(GameplayNetwork::RoomPlayers, Start + std::chrono::milliseconds(2500), Start + std::chrono::seconds(62));
    Connect();
    BuildScreen();
    TopCanvas* canvas = TopCanvas::Instance();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->GetViews()._startAnim->ActiveSelf());
    EXPECT_EQ(controller->Ui(Side::Down)->GetViews().usernameTxt->Text(), "Me");
    EXPECT_EQ(controller->Ui(Side::Up)->GetViews().usernameTxt->Text(), "Bot");
    EXPECT_EQ(controller->Ui(Side::Down)->BoosterLimit(), 3);
    EXPECT_EQ(controller->Ui(Side::Up)->BoosterLimit(), 2);
    EXPECT_EQ(controller->Ui(Side::Down)->GetViews().boosterTxt->Text(), "0/3");
    EXPECT_EQ(controller->Ui(Side::Up)->GetViews().boosterTxt->Text(), "0/2");
    EXPECT_EQ(controller->BoosterDiceOf(Side::Down), 6);
    EXPECT_EQ(controller->BoosterDiceOf(Side::Up), 5);

    // This stops just short of the banner's 1.5 s; the next step of 0.15 s crosses it.
    Step(1.45);
    EXPECT_TRUE(canvas->GetViews()._startAnim->ActiveSelf());
    Step(0.15);
    EXPECT_FALSE(canvas->GetViews()._startAnim->ActiveSelf()); // the banner shows for 1.5 s
    Step(0.8);                                                   // 2.41 s after the screen started
    // About a tenth of a second is still missing to the start instant, so the hidden banner alone
    // must not have started the match.
    EXPECT_FALSE(controller->gameStarted);
    EXPECT_FALSE(Rolled(DiceDown()));
    // The condition ends the stepping as soon as the match starts, so the dice and the clock are
    // read right at the start.
    ASSERT_TRUE(StepVirtual(0.2, [&] { return controller->gameStarted; }));
    EXPECT_EQ(DiceDown()->nums, (std::array<int, 2>{3, 4}));
    EXPECT_EQ(DiceUp()->nums, (std::array<int, 2>{2, 5}));
    EXPECT_EQ(controller->RemainingTime(), 58); // 59.5 s left at the start, whole seconds, one tick at once
    EXPECT_TRUE(controller->WaitingForDiceSelect());
}

TEST_F(GameplayNetworkTest, AStartInThePastStartsAtOnce) {
    StoreRoom(GameplayNetwork::RoomPlayers, Start - std::chrono::seconds(5), Start + std::chrono::seconds(40));
    Connect();
    BuildScreen();
    // No Step comes between building the screen and these checks, so a start that already lies in
    // the past must not wait for the banner's time or a later tick.
    EXPECT_TRUE(controller->gameStarted);
    EXPECT_EQ(controller->RemainingTime(), 38); // a moment under 40 s: 39, and one tick at once
    EXPECT_EQ(DiceDown()->nums, (std::array<int, 2>{3, 4}));
}

// The adapter starts on a controller that already counts the match as started: it fills the HUD and the
// cards, and starts nothing (no banner, clock, roll or deal) a second time.
TEST_F(GameplayNetworkTest, AStartOnAMatchAlreadyStartedOnlyFillsTheHudAndTheCards) {
    Connect();
    // The screen is built by hand here instead of with BuildScreen, to leave room for setting the
    // flag before the first frame.
    controller = Screens::GameScreenLayout::Build(world.Root());
    // This has to be set before StepFrame: after it the adapter would already have taken the
    // normal start.
    controller->gameStarted = true;
    world.SetFrameDelta(TimingFrame);
    world.StepFrame();
    EXPECT_FALSE(TopCanvas::Instance()->GetViews()._startAnim->ActiveSelf());
    // Two seconds exceed the banner's 1.5 s and the roll animation, so a start that was merely
    // delayed would show in the checks below.
    Step(2);
    EXPECT_EQ(controller->Ui(Side::Down)->GetViews().usernameTxt->Text(), "Me");
    EXPECT_EQ(controller->Ui(Side::Up)->GetViews().usernameTxt->Text(), "Bot");
    EXPECT_EQ(controller->Ui(Side::Down)->BoosterLimit(), 3);
    EXPECT_EQ(controller->Ui(Side::Up)->BoosterLimit(), 2);
    // Zero means that the countdown was not set from the stored end time, although that time is in
    // the room.
    EXPECT_EQ(controller->RemainingTime(), 0);
    EXPECT_FALSE(Rolled(DiceDown()));
    EXPECT_FALSE(Rolled(DiceUp()));
    EXPECT_FALSE(controller->WaitingForDiceSelect());
    EXPECT_EQ(controller->GetTiles(Side::Down)->Child(1)->GetComponent<Tile>()->TileToken(), TileToken::None);
    EXPECT_EQ(Played("reset"), 0);
}

// The id 0 marks the bot. The middle case has a bot in the room but at index 0, which must give
// false: the answer depends on the place, not on whether a bot takes part.
TEST_F(GameplayNetworkTest, TheSecondPlayerIsTheBotOnlyWhenTheEntryAtIndexOneIs) {
    struct Case {
        const char* Name;
        std::int32_t First;
        std::int32_t Second;
        bool Expected;
    };
    const Case cases[] = {
        {"bot second", LocalPlayerID, 0, true},
        {"bot first", 0, LocalPlayerID, false},
        {"two people", LocalPlayerID, 99, false},
    };
    Connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case replaces the whole room before its screen is built, while the connection made
        // above is kept.
        StoreRoom({Player(c.First, "A", 1, 6, 3, RoundInfo(1, 2)), Player(c.Second, "B", 2, 5, 2, RoundInfo(3, 4))},
            Start, Start + std::chrono::seconds(60));
        BuildScreen();
        EXPECT_EQ(GameplayNetwork::IsSecondPlayerBot(), c.Expected);
        // The old screen is removed and a frame is run before the next case builds its own, so
        // that no controller of an earlier case answers for a later one.
        Engine::Node::Destroy(world.Root().Find(Screens::GameScreenLayout::GameName));
        world.StepFrame();
    }
}

TEST_F(GameplayNetworkTest, ABoosterEventTakesTheRoundInfoOfTheActivatingSideInRoomOrder) {
    // The local player stands second in the room, so a mix-up of the indices shows.
    StoreRoom({Player(55, "Other", 2, 5, 2, RoundInfo(2, 5)), Player(LocalPlayerID, "Me", 1, 6, 3, RoundInfo(3, 4))},
        Start, Start + std::chrono::seconds(60));
    StartMatch();
    // Everything below rests on this: index 1 is the local player, yet its side is Down.
    ASSERT_EQ(network->PlayerIndex(), 1);

    Models::BoosterActivatedEvent event;
    // The list is in room order, and the positions serve as marks: 11 belongs to the rival at
    // index 0, 22 to the local player at index 1.
    event.PlayersRoundInfo = std::vector<Models::PlayerRoundInfo>{RoundInfo(1, 1, Tokens({}), 11),
        RoundInfo(2, 2, Tokens({}), 22)};
    event.PlayerID = LocalPlayerID;
    // Waiting for any non-zero position lets a wrong choice through to the next check, which then
    // reports 11 instead of 22 rather than a timeout.
    ASSERT_TRUE(SendEvent(event, [&] { return controller->NewPlayerRoundInfoAfterBooster().Position != 0; }));
    EXPECT_EQ(controller->NewPlayerRoundInfoAfterBooster().Position, 22);
    EXPECT_TRUE(log.Count("<< OnUseBoosterEvent") == 1);

    event.PlayerID = 55;
    // The position is still 22 from the first event, so this wait has to name the exact value; a
    // test for non-zero would pass before the event arrives.
    ASSERT_TRUE(SendEvent(event, [&] { return controller->NewPlayerRoundInfoAfterBooster().Position == 11; }));
}

// One entry for two players leaves index 1 out of range. The adapter has to check the size before
// it reads, and drop the event as a whole.
TEST_F(GameplayNetworkTest, ABoosterEventWithTooFewRoundInfosIsLoggedAndSkipped) {
    StartMatch();
    Models::BoosterActivatedEvent event;
    event.PlayerID = OpponentID; // the opponent's entry is at index 1
    event.PlayersRoundInfo = std::vector<Models::PlayerRoundInfo>{RoundInfo(1, 1, Tokens({}), 11)};
    // The arrival is logged even for an event that is then skipped, which makes the log line a
    // usable sign that it was handled.
    ASSERT_TRUE(SendEvent(event, [&] { return log.Count("<< OnUseBoosterEvent") == 1; }));
    EXPECT_EQ(log.CountStartingWith("GameplayNetwork: BoosterActivatedEvent without the round info at index 1"), 1);
    // A booster object appears within 1.1 s of its start in the dice lock test, so after 1.5 s its
    // absence means that none was started.
    Step(1.5);
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), nullptr);
}

// The walk begins on the tap, without waiting for the server. The end request follows when the
// walk is over, and its answer brings the next pair.
TEST_F(GameplayNetworkTest, ThePlayersPickWalksAtOnceAndTheEndOfTheWalkAsksForTheNextRoll) {
    StartMatch();
    // The answer is queued before the tap so that it is ready when the request comes. Its position
    // 4 agrees with the walk from tile 0 by the picked 4, so no correction hides a wrong landing.
    QueueMovePawnEnded(RoundInfo(6, 1, Tokens({{5, TileToken::Damage}}), 4));
    Step(1.5); // the roll animation ends and the pair becomes selectable
    ASSERT_TRUE(DiceDown()->canClick);
    DiceDown()->Clicked(1); // the 4
    EXPECT_TRUE(controller->PawnOf(Side::Down)->IsWalking());
    ASSERT_TRUE(WaitReceived("MovePawnRequest", 1));
    // The pawn is still walking, so the request that reports the end of the walk must not have
    // gone out yet.
    EXPECT_EQ(Received("MovePawnEndedRequest"), 0);

    Step(2.1); // four steps at pace 2
    ASSERT_TRUE(WaitReceived("MovePawnEndedRequest", 1));
    ASSERT_TRUE(StepUntil([&] { return DiceDown()->nums == std::array<int, 2>{6, 1}; }));
    EXPECT_EQ(controller->PawnOf(Side::Down)->currentTileNumber, 4);
}

TEST_F(GameplayNetworkTest, AfterTheEndNoPickIsSentAndNoNewDiceAreShown) {
    StartMatch();
    Step(1.5); // the first rolls are over: a roll asked for now would not be dropped as one during a roll
    ASSERT_FALSE(DiceUp()->IsRolling());
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Draw;
    end.PlayersHealth = std::vector<std::int32_t>{50, 50};
    // The loading display is switched on so that the end event has something to clear; the check
    // after the event needs it.
    Services::DialogPopupManager::Instance()->EnableLoadingUI();
    ASSERT_TRUE(SendEvent(end, [&] { return controller->gameEnded; }));
    EXPECT_EQ(log.Count("<< EndGameEvent Res:Draw"), 1);
    EXPECT_FALSE(Services::DialogPopupManager::Instance()->IsLoadingShown());

    // Both calls go straight to the adapter, past the dice's own click checks, so it is the
    // adapter that has to refuse them after the end.
    network->MovePawn(0);
    network->MovePawnEnded(Side::Up, RoundInfo(6, 6));
    Step(0.5);
    EXPECT_FALSE(controller->PawnOf(Side::Down)->IsWalking());
    // The pair 2 and 5 is from the opening roll; a 6 and 6 here would mean that the late round was
    // still shown.
    EXPECT_EQ(DiceUp()->nums, (std::array<int, 2>{2, 5}));
    // A condition that is never true keeps the loop running for the full 50 ms. This gives a
    // wrongly sent request time to reach the server before its absence is checked.
    StepUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Received("MovePawnRequest"), 0);
}

// The end event interrupts a walk that is still going, as when the server is ahead of the
// animation. The pawn must stop and take the server's tile at once.
TEST_F(GameplayNetworkTest, TheOpponentsWalkIsSnappedToTheServersTileWhenItsEndArrives) {
    StartMatch();
    Models::OpponentMovePawnEvent move;
    move.DiceIndex = 1; // the 5
    ASSERT_TRUE(SendEvent(move, [&] { return controller->PawnOf(Side::Up)->IsWalking(); }));
    EXPECT_EQ(log.Count("<< OnMovePawnEvent"), 1);
    Step(1.1); // two of five steps

    Models::OpponentMovePawnEndedEvent ended;
    // Tile 9 differs on purpose from tile 5, where the walk from 0 would have ended, so the 9 can
    // come only from the event.
    ended.PlayerRoundInfo = RoundInfo(4, 4, Tokens({}), 9);
    ASSERT_TRUE(SendEvent(ended, [&] { return log.Count("<< OnMovePawnEndedEvent") == 1; }));
    EXPECT_FALSE(controller->PawnOf(Side::Up)->IsWalking());
    EXPECT_EQ(controller->PawnOf(Side::Up)->currentTileNumber, 9);
    EXPECT_EQ(DiceUp()->nums, (std::array<int, 2>{4, 4}));
}

// Repeated pause or resume signals are each logged, but the request belongs to the change from
// paused to resumed, so the second signal of a kind must add none.
TEST_F(GameplayNetworkTest, PausedTwiceThenResumedSendsExactlyOnePlayerBackRequest) {
    StartMatch();
    network->OnApplicationPause(true);
    network->OnApplicationPause(true);
    network->OnApplicationPause(false);
    network->OnApplicationPause(false);
    ASSERT_TRUE(WaitReceived("PlayerBackRequest", 1));
    // The first request has arrived; the extra 100 ms would let a second one show up.
    StepUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(Received("PlayerBackRequest"), 1);
    EXPECT_EQ(log.Count("[>] OnApplication-Pause:True"), 2);
    EXPECT_EQ(log.Count("[>] OnApplication-Pause:False"), 2);
}

TEST_F(GameplayNetworkTest, APlayerBackRefusedByAServerThatLostTheMatchReturnsToTheMenu) {
    StartMatch();
    bool menuBuilt = false;
    // A stand-alone builder takes the menu's place and just records that it ran, so the change of
    // screen can be checked without the real menu.
    Engine::Screens::Register("MainMenu", [&](Engine::Node&) { menuBuilt = true; });
    Models::PlayerBackResponse refused;
    refused.RequestValidityState = Models::RequestValidityState::Invalid;
    // The response has to be set before the request goes out, since the server answers with
    // whatever is prepared at that moment.
    SetPlayerBackResponse(refused);
    network->SendPlayerBackAfterReconnect();
    ASSERT_TRUE(StepUntil([&] {
        return log.Count("GameplayNetwork: the server holds no match for this player any more; back to the menu") == 1;
    }));
    // One more frame after the log line lets the requested change of screen take place.
    world.StepFrame();
    EXPECT_TRUE(menuBuilt);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
}

// A pause that spans the end of the match: the end event arrives first, and the server, which has closed the
// match, refuses the resynchronisation. The player must still see the result, and leave by its close button.
TEST_F(GameplayNetworkTest, APlayerBackRefusedAfterTheMatchEndedLeavesTheResultWindowToShow) {
    StartMatch();
    bool menuBuilt = false;
    Engine::Screens::Register("MainMenu", [&](Engine::Node&) { menuBuilt = true; });
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Win;
    end.PlayersHealth = std::vector<std::int32_t>{80, 0};
    // The wait makes sure that the end is known before the refusal comes; this order is what
    // separates the case from the test before it.
    ASSERT_TRUE(SendEvent(end, [&] { return controller->gameEnded; }));

    Models::PlayerBackResponse refused;
    refused.RequestValidityState = Models::RequestValidityState::Invalid;
    SetPlayerBackResponse(refused);
    network->OnApplicationPause(true);
    network->OnApplicationPause(false);
    ASSERT_TRUE(StepUntil([&] {
        return log.CountStartingWith("GameplayNetwork: the server holds no match for this player any more") == 1;
    }));
    // The same single frame is enough to build the menu in the previous test, so here it shows
    // that no change of screen was requested.
    world.StepFrame();
    EXPECT_FALSE(menuBuilt);
    ASSERT_NE(GameplayController::Instance(), nullptr);
    Step(3.1); // the result window opens 3 s after the end event
    EXPECT_TRUE(TopCanvas::Instance()->EndWindow()->IsOpen());
    EXPECT_FALSE(menuBuilt);
}

TEST_F(GameplayNetworkTest, AReconnectOnTheMatchScreenResynchronisesTheBoardOnce) {
    StartMatch();
    Models::PlayerBackResponse reply;
    reply.MatchEndDateTimeString = "2030,5,1,12,0,30";
    reply.RoomPlayers = std::vector<Models::RoomPlayer>{
        Player(LocalPlayerID, "Me", 1, 6, 3, RoundInfo(2, 2, Tokens({}), 5, 70)),
        Player(OpponentID, "Bot", 2, 5, 2, RoundInfo(1, 1, Tokens({}), 6, 90))};
    SetPlayerBackResponse(reply);
    // The server closes the connection, so the client has to notice the loss and reconnect by
    // itself; no pause is involved.
    peer.DropClients();
    ASSERT_TRUE(StepUntil([&] { return manager->IsReconnecting(); }));
    StepSeconds(2.1); // the reconnect loop tries every 2 s
    ASSERT_TRUE(StepUntil([&] { return !manager->IsReconnecting(); }));
    ASSERT_TRUE(WaitReceived("PlayerBackRequest", 1));
    // The healths 70 and 90 are in the prepared reply, so reading them on the HUD proves that the
    // reply was applied and not just received.
    ASSERT_TRUE(StepUntil([&] { return controller->Ui(Side::Down)->HealthAmount() == 70; }));
    EXPECT_EQ(controller->Ui(Side::Up)->HealthAmount(), 90);
    StepUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(Received("PlayerBackRequest"), 1);
}

TEST_F(GameplayNetworkTest, APlayerBackResponseRebuildsTheWholeBoard) {
    StartMatch();
    Step(2); // first tokens laid
    const int resetsBefore = Played("reset");

    Models::PlayerBackResponse reply;
    reply.MatchEndDateTimeString = "2030,5,1,12,0,25"; // 25 s after the start, 22 s from the reply
    // The values differ from the opening round throughout: dice 5 and 6, pawn on 12, health 64,
    // and tokens on tiles 0 and 7 only.
    Models::PlayerRoundInfo mine = RoundInfo(5, 6, Tokens({{0, TileToken::Grenade}, {7, TileToken::Health}}), 12, 64);
    mine.NukeChargeAmount = 2;
    mine.IsFirstDiceLocked = true; // the opponent's dice lock is active
    Models::PlayerRoundInfo theirs = RoundInfo(1, 3, Tokens({}), 20, 35);
    reply.RoomPlayers = std::vector<Models::RoomPlayer>{
        Player(LocalPlayerID, "Me", 1, 6, 3, mine), Player(OpponentID, "Bot", 2, 5, 2, theirs)};
    SetPlayerBackResponse(reply);
    network->SendPlayerBackAfterReconnect();
    // The match runs for 60 s and only a few have passed, so a value under 50 can come only from
    // the new end time in the reply.
    ASSERT_TRUE(StepUntil([&] { return controller->RemainingTime() < 50; }));
    EXPECT_NEAR(controller->RemainingTime(), 21, 1); // about 22 s from the reply, one tick at once

    // The dice rest first, then roll to the server's values.
    EXPECT_TRUE(DiceDown()->GetViews().mainAnim->IsInState("Dice_Def"));
    // The numbers are already stored while the dice still rest; the animation catches up later. A
    // roll arriving in between therefore replaces them directly.
    EXPECT_EQ(DiceDown()->nums, (std::array<int, 2>{5, 6}));
    EXPECT_NE(controller->BoosterObjectOf(Side::Up), nullptr); // the lock is shown again
    EXPECT_EQ(controller->Ui(Side::Down)->HealthAmount(), 64);
    EXPECT_EQ(controller->Ui(Side::Up)->HealthAmount(), 35);
    EXPECT_EQ(controller->Ui(Side::Down)->EnergyAmount(), 2);
    EXPECT_TRUE(log.Count(">>>>>>>>>> side:Down Position:12 Health:64 Energy:2 Booster:0") == 1);

    Step(0.45);
    EXPECT_EQ(controller->PawnOf(Side::Down)->currentTileNumber, 12);
    EXPECT_EQ(controller->PawnOf(Side::Up)->currentTileNumber, 20);
    Step(0.3);
    Tile* tile7 = controller->GetTiles(Side::Down)->Child(7)->GetComponent<Tile>();
    EXPECT_EQ(tile7->TileToken(), TileToken::Health);
    // Tile 1 is not in the reply, so it must be empty: the old tokens are cleared and not merged
    // with the new ones.
    EXPECT_EQ(controller->GetTiles(Side::Down)->Child(1)->GetComponent<Tile>()->TileToken(), TileToken::None);
    EXPECT_EQ(Played("reset"), resetsBefore); // re-laid without the reset sound
    Step(1.0);
    // By now 1.75 s have passed, more than the 1.5 s rest. The roll may still be running or may
    // have ended, so both states are accepted.
    EXPECT_TRUE(DiceDown()->IsRolling() || DiceDown()->canClick);
}

// The opponent's next roll arrives while its dice still rest after a resynchronisation: the walk that follows
// must take the new values, so that the pawn lands where the server put it and makes no false lap.
TEST_F(GameplayNetworkTest, ARollArrivingDuringThePlayerBackRestIsTheOneTheOpponentWalks) {
    StartMatch();
    Step(2); // the first deal is laid
    Models::PlayerBackResponse reply;
    reply.MatchEndDateTimeString = "2030,5,1,12,0,50";
    reply.RoomPlayers = std::vector<Models::RoomPlayer>{
        Player(LocalPlayerID, "Me", 1, 6, 3, RoundInfo(3, 4, Tokens({}), 0)),
        Player(OpponentID, "Bot", 2, 5, 2, RoundInfo(6, 5, Tokens({{4, TileToken::Health}}), 21))};
    SetPlayerBackResponse(reply);
    network->SendPlayerBackAfterReconnect();
    ASSERT_TRUE(StepUntil([&] { return DiceUp()->nums == std::array<int, 2>{6, 5}; }));
    const int resets = Played("reset");

    Step(0.4);
    Models::OpponentMovePawnEndedEvent fresh;
    // The position stays at 21 and the dice change from 6 and 5 to 2 and 2, so the length of the
    // next walk tells which pair was used.
    fresh.PlayerRoundInfo = RoundInfo(2, 2, Tokens({}), 21);
    ASSERT_TRUE(SendEvent(fresh, [&] { return DiceUp()->nums == std::array<int, 2>{2, 2}; }));
    Step(1.5); // the player-back rest of 1,500 ms is over
    // The end of the rest starts a roll of its own, which must not bring back the 6 and 5 of the
    // reply.
    EXPECT_EQ(DiceUp()->nums, (std::array<int, 2>{2, 2}));

    Models::OpponentMovePawnEvent move;
    // The first die now shows 2, so the pawn goes from 21 to 23. The replaced 6 would have taken
    // it four tiles further.
    move.DiceIndex = 0;
    ASSERT_TRUE(SendEvent(move, [&] { return controller->PawnOf(Side::Up)->IsWalking(); }));
    Step(1.2); // two steps at pace 2
    EXPECT_FALSE(controller->PawnOf(Side::Up)->IsWalking());
    EXPECT_EQ(controller->PawnOf(Side::Up)->currentTileNumber, 23);
    EXPECT_FALSE(controller->Ui(Side::Up)->mustResetTiles);

    Models::OpponentMovePawnEndedEvent ended;
    // The round carries a token for tile 9, but tokens are laid anew only after a lap. Without
    // one, tile 9 must stay empty, as checked at the end.
    ended.PlayerRoundInfo = RoundInfo(1, 3, Tokens({{9, TileToken::Nuke}}), 23);
    ASSERT_TRUE(SendEvent(ended, [&] { return DiceUp()->nums == std::array<int, 2>{1, 3}; }));
    Step(0.5);
    EXPECT_EQ(controller->PawnOf(Side::Up)->currentTileNumber, 23);
    EXPECT_EQ(Played("reset"), resets); // no lap, so no re-lay of the track
    EXPECT_EQ(controller->GetTiles(Side::Up)->Child(9)->GetComponent<Tile>()->TileToken(), TileToken::None);
}

TEST_F(GameplayNetworkTest, TheOpponentsDiceLockLetsGoOnlyWhenTheServerFreesTheLocalFirstDie) {
    // The opponent plays booster 1, the dice lock.
    StoreRoom({Player(LocalPlayerID, "Me", 2, 6, 3, RoundInfo(3, 4)), Player(OpponentID, "Bot", 1, 5, 2, RoundInfo(2, 5))},
        Start, Start + std::chrono::seconds(60));
    StartMatch();
    // The booster is started on the controller itself, so no server event is needed to bring the
    // lock into play.
    controller->StartBooster(Side::Up, RoundInfo(2, 5));
    Step(1.1);
    BoosterObject* lock = controller->BoosterObjectOf(Side::Up);
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->BoosterID(), 1);

    Models::PlayerRoundInfo stillLocked = RoundInfo(1, 2);
    // The flag is in the local player's round info although the lock object belongs to the
    // opponent's side: it describes the die that is locked, not who locked it.
    stillLocked.IsFirstDiceLocked = true;
    network->MovePawnEnded(Side::Down, stillLocked);
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), lock);
    // The opponent's own walk never frees the local die.
    network->MovePawnEnded(Side::Up, RoundInfo(1, 2));
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), lock);

    // This round is for the local side and leaves the flag unset; both are needed to release the
    // lock.
    network->MovePawnEnded(Side::Down, RoundInfo(3, 3));
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), nullptr);
    // The lock object goes at once, but the die is freed by a task that runs on for a while, so
    // the two have to be checked at different times.
    EXPECT_TRUE(DiceDown()->IsActivatingDice1TaskRunning);
    Step(2);
    EXPECT_FALSE(DiceDown()->IsActivatingDice1TaskRunning);
    EXPECT_FALSE(DiceDown()->dice1Deactive);
}

// With one entry there is no opponent to read at index 1. The local half must still start, roll
// and reach the result window.
TEST_F(GameplayNetworkTest, ARoomOfOnePlayerIsLoggedAndTheOtherHalfStaysEmpty) {
    StoreRoom({Player(LocalPlayerID, "Me", 1, 6, 3, RoundInfo(3, 4))}, Start, Start + std::chrono::seconds(60));
    StartMatch();
    EXPECT_EQ(log.Count("GameplayNetwork: the stored room holds 1 players instead of two"), 1);
    EXPECT_FALSE(GameplayNetwork::IsSecondPlayerBot());
    EXPECT_EQ(DiceDown()->nums, (std::array<int, 2>{3, 4}));
    EXPECT_FALSE(Rolled(DiceUp()));
    Models::MatchEndEvent end;
    // The healths are as short as the room, so opening the result must not count on a second
    // entry.
    end.PlayersHealth = std::vector<std::int32_t>{80};
    controller->EndGame(end);
    Step(3.1);
    EXPECT_TRUE(TopCanvas::Instance()->EndWindow()->IsOpen());
}

TEST_F(GameplayNetworkTest, RoundsWithoutTwoDiceAreLoggedAndTheRollSkipped) {
    StartMatch();
    Models::PlayerRoundInfo broken = RoundInfo(0, 0);
    // A single number replaces the pair. The adapter has to refuse it before reading the second
    // one, and the dice keep the 2 and 5 they had.
    broken.Dices = std::vector<std::int32_t>{4};
    network->MovePawnEnded(Side::Up, broken);
    EXPECT_EQ(log.CountStartingWith("GameplayNetwork: a round without two dice"), 1);
    EXPECT_EQ(DiceUp()->nums, (std::array<int, 2>{2, 5}));
}

TEST_F(GameplayNetworkTest, ResigningAsksFirstAndSendsOnOk) {
    StartMatch();
    TopCanvas::Instance()->ResignBtn();
    ASSERT_TRUE(world.Root().Find("DialogPopup") != nullptr || Services::DialogPopupManager::Instance() != nullptr);
    // Answering no must close the question without sending anything; the 50 ms that follow give a
    // wrong request time to arrive.
    Services::DialogPopupManager::Instance()->OnNoButtonClick();
    StepUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Received("ResignRequest"), 0);
    // The question has to come up again after a refusal, and this time the yes sends the request.
    TopCanvas::Instance()->ResignBtn();
    Services::DialogPopupManager::Instance()->OnYesButtonClick();
    EXPECT_TRUE(WaitReceived("ResignRequest", 1));
}

TEST_F(GameplayNetworkTest, ClosingTheWindowDuringTheMatchAsksWhetherToQuitAndAfterItsEndQuits) {
    StartMatch();
    // Returns a fixed word when no dialog is active, so a failed check shows that instead of
    // reading through a null pointer.
    auto shownKey = [] {
        Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance();
        // Without the texts loaded the dialog shows the key itself.
        return dialog && dialog->IsActive() ? dialog->GetViews().DialogText->GetComponent<Engine::TextLabel>()->Text() : std::string("<none>");
    };
    Engine::Application::RequestClose();
    Step(0.1);
    EXPECT_FALSE(Engine::Application::QuitRequested());
    EXPECT_EQ(shownKey(), "dialog_popup_quit_game");
    Services::DialogPopupManager::Instance()->OnNoButtonClick(); // "Stay"
    // The half second shows that the refused close was dropped and is not carried out later, once
    // the dialog has gone.
    Step(0.5);
    EXPECT_FALSE(Engine::Application::QuitRequested());

    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Draw;
    end.PlayersHealth = std::vector<std::int32_t>{50, 50};
    ASSERT_TRUE(SendEvent(end, [&] { return controller->gameEnded; }));
    // The end of the match is what lifts the question. The quit must be set within this call,
    // since no Step follows before the check.
    Engine::Application::RequestClose();
    EXPECT_TRUE(Engine::Application::QuitRequested()) << "the result window is left without a question";
}

} // namespace
} // namespace Quillmere::Match::Testing
