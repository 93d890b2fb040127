// The match controller on the virtual clock: the clock with its banners, music and pace, the dice hint,
// the destination marker, token laying, shot timings, booster charging and activation, the end of the match
// and the tall-screen camera rule.

#include "client/match/board/Pawn.h"
#include "client/match/board/Tile.h"
#include "client/match/boosters/BoosterObject.h"
#include "client/match/controller/MatchCamera.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/towers/MoveAndScaleWithTween.h"
#include "client/match/towers/Tower.h"
#include "client/screens/game/GameScreenLayout.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShowAhead.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/MatchFixture.h"

#include <algorithm>

namespace Quillmere::Match::Testing {
namespace {

using Models::TileToken;

// Drives a whole match screen through the controller and reads the results from labels, tiles,
// animators, sounds and the requests the server received. Most tests call StartMatch and then step
// the virtual clock to just before and just after a moment, so the exact step lengths add up and
// must be changed together. Tests that need several fresh screens build and destroy them in a
// loop. Animators remember which states were started, so a test that reuses one clears that record
// before it looks again.
class GameplayControllerTest : public MatchFixture {
protected:
    // Tiles are the direct children of the side's track node in track order, so index must be from
    // 0 to 23.
    Tile* TileOf(Side side, int index) const { return controller->GetTiles(side)->Child(index)->GetComponent<Tile>(); }
    GameplayUi* Ui(Side side) const { return controller->Ui(side); }
    std::string HealthText(Side side) const { return Ui(side)->GetViews().healthTxt->Text(); }
    std::string TimerText() const { return controller->GetViews().timerText->Text(); }
    // Copies of a template living under the camera (the booster objects and charge effects are made there).
    int CopiesOf(const Engine::Node* templ) const {
        // The template shares its name and parent with its copies, so it is left out by pointer.
        // Nodes waiting to be destroyed may still be listed among the children and are left out
        // too.
        int count = 0;
        for (const auto& child : templ->Parent()->Children())
            if (child.get() != templ && child->Name() == templ->Name() && !child->IsDestroyPending())
                ++count;
        return count;
    }
};

// The display ticks once a second and starts one below the time set: 35 s shows 34 at once, 31
// after the tick at 3 s and 30 after the one at 4 s. The extra 0.05 in the first step keeps every
// later check just behind a tick.
TEST_F(GameplayControllerTest, TheClockPlaysBannersMusicAndPaceAtThirtyAndTenSeconds) {
    StartMatch();
    controller->SetTimer(Engine::Clock::LocalNow() + std::chrono::seconds(35));
    EXPECT_EQ(TimerText(), "34");
    Step(3.05);
    EXPECT_EQ(TimerText(), "31");
    EXPECT_FALSE(TopCanvas::Instance()->GetViews()._30SecAnim->ActiveSelf());
    EXPECT_FALSE(controller->Is30SecondsRemainingMusicPlayed());
    EXPECT_EQ(Played("30_seconds_remaining"), 0);
    // The pace is still the normal 2 at 31; it becomes 3 in the same tick that shows 30.
    EXPECT_EQ(controller->PawnOf(Side::Down)->speed, 2);
    Step(1.0);
    EXPECT_EQ(TimerText(), "30");
    EXPECT_TRUE(TopCanvas::Instance()->GetViews()._30SecAnim->ActiveSelf());
    EXPECT_TRUE(controller->Is30SecondsRemainingMusicPlayed());
    EXPECT_EQ(Played("30_seconds_remaining"), 1);
    EXPECT_EQ(Played("10_seconds_remaining"), 0);
    EXPECT_FALSE(controller->Is10SecondsRemainingMusicPlayed());
    EXPECT_EQ(controller->PawnOf(Side::Down)->speed, 3);
    EXPECT_EQ(controller->PawnOf(Side::Up)->speed, 3);
    Step(1.9);
    EXPECT_TRUE(TopCanvas::Instance()->GetViews()._30SecAnim->ActiveSelf()); // the banner shows for 2 s
    // The banner came up at the tick at 4 s, so it is due to go at 6 s. The clock now stands at
    // 6.05 s, after a check at 5.95 s.
    Step(0.1);
    EXPECT_FALSE(TopCanvas::Instance()->GetViews()._30SecAnim->ActiveSelf());
    Step(17.0);
    EXPECT_EQ(TimerText(), "11");
    EXPECT_FALSE(TopCanvas::Instance()->GetViews()._10secAnim->ActiveSelf());
    Step(1.0);
    EXPECT_EQ(TimerText(), "10");
    EXPECT_TRUE(TopCanvas::Instance()->GetViews()._10secAnim->ActiveSelf());
    EXPECT_TRUE(controller->Is10SecondsRemainingMusicPlayed());
    EXPECT_EQ(Played("10_seconds_remaining"), 1);
    // The thirty-second sting is counted again here to show that the ten-second mark did not play
    // it a second time.
    EXPECT_EQ(Played("30_seconds_remaining"), 1);
    Step(10.5);
    EXPECT_EQ(TimerText(), "0");
    EXPECT_EQ(controller->RemainingTime(), 0);
    EXPECT_FALSE(controller->gameEnded); // only the server's end event ends the match
}

// A tick plays at most one of the two stings in this case. With 2 on the display both marks are
// already passed, and the ten-second one goes first, leaving the thirty-second one to the tick
// that shows 1.
TEST_F(GameplayControllerTest, AClockStartingAtThreeSecondsPlaysTheTenSecondMusicFirstAndTheThirtyOnTheNextTick) {
    StartMatch();
    // A fresh controller's guards: the match above started at 60 s, far from both marks.
    ASSERT_FALSE(controller->Is30SecondsRemainingMusicPlayed());
    controller->SetTimer(Engine::Clock::LocalNow() + std::chrono::seconds(3));
    EXPECT_EQ(TimerText(), "2");
    EXPECT_TRUE(controller->Is10SecondsRemainingMusicPlayed());
    EXPECT_FALSE(controller->Is30SecondsRemainingMusicPlayed());
    EXPECT_EQ(Played("10_seconds_remaining"), 1);
    EXPECT_EQ(Played("30_seconds_remaining"), 0);
    EXPECT_EQ(controller->PawnOf(Side::Down)->speed, 3); // the last ten seconds quicken the pawns too
    EXPECT_EQ(controller->PawnOf(Side::Up)->speed, 3);
    Step(1.0);
    EXPECT_EQ(TimerText(), "1");
    EXPECT_TRUE(controller->Is30SecondsRemainingMusicPlayed());
    EXPECT_EQ(Played("30_seconds_remaining"), 1);
    // A second clock (a resynchronisation) does not reset the guards.
    const int stings = Played("10_seconds_remaining");
    // The new clock starts inside the last ten seconds, so without the guards its first tick would
    // play the sting again.
    controller->SetTimer(Engine::Clock::LocalNow() + std::chrono::seconds(8));
    Step(2);
    EXPECT_EQ(Played("10_seconds_remaining"), stings);
}

// The hint is due nine seconds after a roll that the local player has not answered. The steps of
// 8.9 s and 0.15 s check both sides of that moment.
TEST_F(GameplayControllerTest, TheDiceHintShowsAfterNineSecondsUnlessADieIsPickedFirst) {
    StartMatch();
    Engine::Node* hand = controller->GetViews().handForDice;
    Step(8.9);
    EXPECT_FALSE(hand->ActiveSelf());
    Step(0.15);
    EXPECT_TRUE(hand->ActiveSelf());

    // A new roll re-arms the hint; a pick at 8.9 s keeps it hidden.
    controller->RollDice(Side::Down, 2, 3, 0, false);
    EXPECT_FALSE(controller->PawnOf(Side::Down)->IsWalking());
    Step(8.9);
    // Clicked is only meaningful while the dice accept a pick, so this makes sure that the click
    // below is a real one.
    ASSERT_TRUE(controller->DiceOf(Side::Down)->canClick);
    // The hand may still be showing from the first part of the test. Hiding it here means that
    // finding it active later could only come from the timer.
    hand->SetActive(false);
    controller->DiceOf(Side::Down)->Clicked(1);
    EXPECT_FALSE(controller->WaitingForDiceSelect());
    // This takes the roll to 9.9 s, well past the nine seconds, so a pick that failed to cancel
    // the timer would show the hand.
    Step(1.0);
    EXPECT_FALSE(hand->ActiveSelf());

    // The opponent's rolls never arm it.
    controller->RollDice(Side::Up, 4, 1, 0, false);
    EXPECT_FALSE(controller->WaitingForDiceSelect());
    Step(9.1);
    EXPECT_FALSE(hand->ActiveSelf());
}

// A shown hint taps at the dice: it keeps moving down and up again while it waits.
TEST_F(GameplayControllerTest, TheShownDiceHintKeepsTapping) {
    StartMatch();
    Engine::Node* hand = controller->GetViews().handForDice;
    Step(9.05);
    ASSERT_TRUE(hand->ActiveSelf());
    // Both extremes start from the hand's present height, so their difference is the true range of
    // the movement over the 200 frames.
    float low = hand->Position().y, high = low;
    for (int frame = 0; frame < 200; ++frame) {
        world.StepFrame();
        low = std::min(low, hand->Position().y);
        high = std::max(high, hand->Position().y);
    }
    EXPECT_GT(high - low, 0.2f);
    EXPECT_EQ(hand->GetComponent<Engine::Animator>()->CurrentStateName(), Screens::GameScreenLayout::HandTapState);
}

// The trees beside the river lean one way and the other as their moods follow each other.
TEST_F(GameplayControllerTest, TheTreesSway) {
    StartMatch();
    Engine::Node* tree = controller->GetViews().mainCamera->GetNode()->Find("Trees/TreeLeft");
    ASSERT_NE(tree, nullptr);
    // Both extremes start at the upright 0, and the difference between them is the whole swing
    // seen over the 800 frames.
    float left = 0, right = 0;
    for (int frame = 0; frame < 800; ++frame) {
        world.StepFrame();
        left = std::max(left, tree->Rotation().z);
        right = std::min(right, tree->Rotation().z);
    }
    EXPECT_GT(left - right, 3.0f);
}

// The marked tile is the pawn's tile plus the die, modulo 24: 22 + 5 = 27 gives 3, and 20 + 4 = 24
// gives 0. The case 19 + 4 = 23 is the last tile that needs no wrap.
TEST_F(GameplayControllerTest, TheDestinationMarkerWrapsAroundTheTrack) {
    struct Case {
        int from;
        int die;
        int marked;
    };
    const Case cases[] = {{22, 5, 3}, {20, 4, 0}, {23, 1, 0}, {19, 4, 23}};
    StartMatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.die));
        // WasStarted keeps its answer until it is cleared, so a marker from the case before would
        // otherwise count in this one.
        for (int i = 0; i < 24; ++i)
            TileOf(Side::Down, i)->DestinationIndicatorAnimator()->ClearStartedStates();
        // The tile number is set directly, without a walk, because the marker is worked out from
        // this field alone.
        controller->PawnOf(Side::Down)->currentTileNumber = c.from;
        controller->ShowDestIndicator(c.die);
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(TileOf(Side::Down, i)->DestinationIndicatorAnimator()->WasStarted("DestinationIndicator_Appearance"),
                i == c.marked)
                << "tile " << i;
        // The outro is looked for on the tile the pawn stands on, not on the marked one. In a
        // match the pawn has walked to its destination by then, whereas here it has stayed at
        // from.
        controller->HideDestIndicator();
        EXPECT_TRUE(TileOf(Side::Down, c.from)->DestinationIndicatorAnimator()->WasStarted("DestinationIndicator_Outro"));
    }
}

// A resynchronisation takes the local marker down from the tile the pawn stood on; the opponent's never
// touches the local track.
TEST_F(GameplayControllerTest, APlayerBackTakesDownTheLocalMarkerOnly) {
    StartMatch();
    controller->ForceSetPawnPos(Side::Down, 6);
    controller->ForceSetPawnPos(Side::Up, 6);
    Step(0.45);
    // Counting over all 48 tiles of both tracks shows a marker taken down on the wrong tile or
    // side, which a look at tile 6 alone would miss.
    auto outros = [&] {
        int count = 0;
        for (Side side : {Side::Down, Side::Up})
            for (int i = 0; i < 24; ++i)
                count += TileOf(side, i)->DestinationIndicatorAnimator()->WasStarted("DestinationIndicator_Outro") ? 1 : 0;
        return count;
    };
    ASSERT_EQ(outros(), 0);
    // The opponent stands on the same tile number, 6, so mixing up the two sides would start an
    // outro on the local tile and make the count 1.
    controller->SetPlayerInfoAfterPlayerback(Side::Up, RoundInfo(1, 1, Tokens({}), 9));
    EXPECT_EQ(outros(), 0);
    controller->SetPlayerInfoAfterPlayerback(Side::Down, RoundInfo(1, 1, Tokens({}), 9));
    EXPECT_EQ(outros(), 1);
    EXPECT_TRUE(TileOf(Side::Down, 6)->DestinationIndicatorAnimator()->WasStarted("DestinationIndicator_Outro"));
}

// A wait of 100 ms follows a laid token, and empty tiles cost no time. Here tile 0 is laid at
// once, tiles 1 to 5 are done at 0.1 s and tiles 6 to 9 at 0.2 s.
TEST_F(GameplayControllerTest, TokensAreLaidOneHundredMillisecondsApartAndOnlyWhenTheTrackMustBeReset) {
    StartMatch();
    Step(1);
    // The first deal has already played the sound, so later plays are counted from this number and
    // not from zero.
    const int resets = Played("reset");
    const auto tokens = Tokens({{0, TileToken::Health}, {5, TileToken::Nuke}, {9, TileToken::Damage}});

    controller->SetTileTokens(Side::Down, tokens, false, false); // no flag: ignored
    Step(0.5);
    EXPECT_EQ(TileOf(Side::Down, 0)->TileToken(), TileToken::None);
    EXPECT_EQ(TileOf(Side::Down, 1)->TileToken(), TileToken::Health); // the first deal stays
    EXPECT_EQ(Played("reset"), resets);

    Ui(Side::Down)->mustResetTiles = true; // a lap was completed
    controller->SetTileTokens(Side::Down, tokens, false, false);
    // The flag is used up by the call itself, before the lay has finished, so one completed lap
    // allows one new lay.
    EXPECT_FALSE(Ui(Side::Down)->mustResetTiles);
    EXPECT_EQ(Played("reset"), resets + 1);
    EXPECT_EQ(TileOf(Side::Down, 0)->TileToken(), TileToken::Health);
    EXPECT_EQ(TileOf(Side::Down, 5)->TileToken(), TileToken::None);
    Step(0.1);
    EXPECT_EQ(TileOf(Side::Down, 1)->TileToken(), TileToken::None); // cleared when the lay reaches it
    EXPECT_EQ(TileOf(Side::Down, 5)->TileToken(), TileToken::Nuke);
    EXPECT_EQ(TileOf(Side::Down, 9)->TileToken(), TileToken::None);
    Step(0.1);
    EXPECT_EQ(TileOf(Side::Down, 9)->TileToken(), TileToken::Damage);

    // With the player-back flag the lay goes ahead although mustResetTiles is false, and it makes
    // no reset sound, so the count below stays where it was.
    controller->SetTileTokens(Side::Down, Tokens({{3, TileToken::Grenade}}), false, true); // player-back
    Step(0.05);
    EXPECT_EQ(TileOf(Side::Down, 3)->TileToken(), TileToken::Grenade);
    EXPECT_EQ(TileOf(Side::Down, 0)->TileToken(), TileToken::None);
    EXPECT_EQ(Played("reset"), resets + 1);
}

// The list runs six entries past the 24 tiles. Tile 23, the last real one, must still get its
// token, while the token at 27 is dropped and the surplus is reported once.
TEST_F(GameplayControllerTest, ATokenListLongerThanTheTrackIsLaidUpToTheTrackAndLogged) {
    StartMatch();
    std::vector<TileToken> tokens(30, TileToken::None);
    tokens[23] = TileToken::Health;
    tokens[27] = TileToken::Health;
    controller->SetTileTokens(Side::Up, tokens, true, false);
    Step(0.2);
    EXPECT_EQ(TileOf(Side::Up, 23)->TileToken(), TileToken::Health);
    EXPECT_EQ(log.CountStartingWith("GameplayController: the server sent 30 tile tokens"), 1);
}

// The health text changes when the shot lands, not when the event arrives. Each case looks 0.03 s
// before the flight time and 0.01 s after it; for the cannon that is 0.47 s and 0.51 s.
TEST_F(GameplayControllerTest, HitsLandAfterTheirFlightTimes) {
    struct Case {
        const char* Name;
        Models::PlayerAction Action;
        double FlightSeconds;
    };
    const Case cases[] = {
        {"grenade", Models::PlayerAction::GotHitWithGrenade, 1.2},
        {"cannon", Models::PlayerAction::GotHitWithNormalDamage, 0.5},
        {"nuke", Models::PlayerAction::GotHitWithNuke, 1.2},
    };
    StartMatch();
    // The running value carries over between the cases, as they share one match: 100, 90, 80 and
    // then 70.
    int health = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Models::PlayerStatusUpdatedEvent hit;
        hit.PlayerID = LocalPlayerID; // the local tower is hit, the opponent shoots
        hit.Action = c.Action;
        hit.ChangeAmount = 10;
        hit.FinalHealth = health - 10;
        controller->UpdatePlayerStatus(hit, true);
        Step(c.FlightSeconds - 0.03);
        EXPECT_EQ(HealthText(Side::Down), std::to_string(health));
        Step(0.04);
        EXPECT_EQ(HealthText(Side::Down), std::to_string(health - 10));
        health -= 10;
        // Lets the effects of this hit run out before the next shot is timed.
        Step(1);
    }
    EXPECT_EQ(HealthText(Side::Up), "100");
}

// The server's count is the upper limit, and the dice only decide whether there is a flight. Two
// matching dice with a count of 1 give one step, and with a count of 3 they give the two steps
// from 1 to 3.
TEST_F(GameplayControllerTest, TheBoosterCardChargesOneStepPerMatchingDieUpToTheServersCount) {
    StartMatch(); // the local booster charges on 6s, three to fill
    Engine::Node* effect = controller->GetViews().boosterChargeEffectTemplate;
    controller->CheckBoosterDice(Side::Down, {6, 6}, 1); // one step missing, both dice match
    EXPECT_EQ(Ui(Side::Down)->BoosterChargedAmount(), 1);
    EXPECT_EQ(CopiesOf(effect), 1);
    controller->CheckBoosterDice(Side::Down, {6, 6}, 3);
    EXPECT_EQ(Ui(Side::Down)->BoosterChargedAmount(), 3);
    // No time is stepped between the calls, so the first effect is still in flight and is counted
    // with the two new ones.
    EXPECT_EQ(CopiesOf(effect), 3);
    controller->CheckBoosterDice(Side::Down, {2, 3}, 3); // no match, no change
    EXPECT_EQ(Ui(Side::Down)->BoosterChargedAmount(), 3);

    // A server count below the shown one is set directly, with no flight.
    controller->CheckBoosterDice(Side::Down, {6, 6}, 0);
    EXPECT_EQ(Ui(Side::Down)->BoosterChargedAmount(), 0);
    // The three effects are those made earlier; lowering the count adds none.
    EXPECT_EQ(CopiesOf(effect), 3);
}

// The card needs three steps. At 2 a tap must change nothing, and at 3 it empties the card at
// once, without waiting for the server's answer.
TEST_F(GameplayControllerTest, ACardOneStepShortIgnoresTheTapAndAFullOneSendsTheUse) {
    StartMatch();
    controller->CheckBoosterDice(Side::Down, {6, 6}, 2);
    Ui(Side::Down)->BoosterClicked();
    EXPECT_EQ(Ui(Side::Down)->BoosterChargedAmount(), 2);
    controller->CheckBoosterDice(Side::Down, {6, 1}, 3);
    Ui(Side::Down)->BoosterClicked();
    EXPECT_EQ(Ui(Side::Down)->BoosterChargedAmount(), 0);
    ASSERT_TRUE(WaitReceived("UseBoosterRequest", 1));
    // The condition is never true, so this simply runs for 50 ms. It gives a second request time
    // to arrive, and the count of 1 afterwards also shows that the early tap sent nothing.
    StepUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Received("UseBoosterRequest"), 1);
}

// The object is made one second after the activation, so it is absent at 0.95 s and present at
// 1.05 s.
TEST_F(GameplayControllerTest, ASecondActivationWhileTheObjectLivesPlaysTheCardButMakesNoSecondObject) {
    StartMatch();
    controller->StartBooster(Side::Up, RoundInfo(1, 1));
    Step(0.95);
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), nullptr); // the card animation runs for 1 s first
    Step(0.1);
    BoosterObject* first = controller->BoosterObjectOf(Side::Up);
    ASSERT_NE(first, nullptr);
    Engine::Animator* card = Ui(Side::Up)->GetViews().boosterAnim;
    // The first activation started the same state, so its record must go before the second start
    // can be seen.
    card->ClearStartedStates();
    controller->StartBooster(Side::Up, RoundInfo(2, 2));
    EXPECT_TRUE(card->WasStarted("Booster_Card_Activation"));
    Step(1.1);
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), first);
}

// Template ids count from 1, so 0 falls before the first template and 42 far beyond the last. Both
// ends must be caught before the list is indexed.
TEST_F(GameplayControllerTest, ABoosterIdWithoutTemplateIsLoggedAndMakesNothing) {
    // The room is stored before StartMatch because the match takes the booster ids from it.
    StoreRoom({Player(LocalPlayerID, "Me", 42, 6, 3, RoundInfo(3, 4)), Player(OpponentID, "Bot", 0, 5, 2, RoundInfo(2, 5))},
        Start, Start + std::chrono::seconds(60));
    StartMatch();
    controller->MakeBoosterObject(Side::Down);
    controller->MakeBoosterObject(Side::Up);
    EXPECT_EQ(controller->BoosterObjectOf(Side::Down), nullptr);
    EXPECT_EQ(controller->BoosterObjectOf(Side::Up), nullptr);
    EXPECT_EQ(log.Count("GameplayController: no booster template for booster id 42"), 1);
    EXPECT_EQ(log.Count("GameplayController: no booster template for booster id 0"), 1);
}

// The local player is Down, so a win fells the tower of Up, a defeat that of Down, and a draw
// neither. The bot's reported result is the opposite of the local one, except in a draw.
TEST_F(GameplayControllerTest, TheEndFellsTheLosersTowerAndOpensTheResultWindowThreeSecondsLater) {
    struct Case {
        Models::GameResult Result;
        bool UpFalls;
        bool DownFalls;
        std::vector<std::string> Design; // the window reports the two boosters of the room: 1 local, 2 the bot's
        const char* WindowPicture;       // on the hidden window from the end on, so that it is made ahead
    };
    const Case cases[] = {
        {Models::GameResult::Win, true, false, {"Match:Player:1:Win", "Match:Bot:2:Lose"}, "result_window_win"},
        {Models::GameResult::Lose, false, true, {"Match:Player:1:Lose", "Match:Bot:2:Win"}, "result_window_lose"},
        {Models::GameResult::Draw, false, false, {"Match:Player:1:Draw", "Match:Bot:2:Draw"}, "result_window_draw"},
    };
    Connect();
    // An ended match stays ended, so every result gets a screen of its own, while the connection
    // is shared by all three.
    for (const Case& c : cases) {
        SCOPED_TRACE(Models::GameResultName(c.Result));
        BuildScreen();
        analytics.Clear();
        Models::MatchEndEvent end;
        end.Result = c.Result;
        end.PlayersHealth = std::vector<std::int32_t>{40, 60};
        // The serial is read before the end event, since a rise across EndGame is what shows that
        // pictures were requested.
        const std::uint64_t askedAhead = Engine::ShowAhead::Serial();
        controller->EndGame(end);
        EXPECT_TRUE(controller->gameEnded);
        EXPECT_GT(Engine::ShowAhead::Serial(), askedAhead) << "the window's pictures are asked for ahead";
        // At 2.9 s the window is still closed and hidden, but its picture must already be set. The
        // 0.15 s below takes the time past the three seconds.
        Step(2.9);
        EndGameWinodw* window = TopCanvas::Instance()->EndWindow();
        EXPECT_FALSE(window->IsOpen());
        EXPECT_FALSE(window->GetNode()->ActiveInHierarchy());
        ASSERT_TRUE(window->GetViews().windowImg->GetSprite());
        EXPECT_EQ(window->GetViews().windowImg->GetSprite()->Name, c.WindowPicture);
        EXPECT_EQ(controller->TowerOf(Side::Up)->GetViews().anim->WasStarted("Destruction"), c.UpFalls);
        EXPECT_EQ(controller->TowerOf(Side::Down)->GetViews().anim->WasStarted("Destruction"), c.DownFalls);
        Step(0.15);
        EXPECT_TRUE(window->IsOpen());
        EXPECT_EQ(DesignEvents(), c.Design);
        EXPECT_EQ(log.Count(std::string("result ") + Models::GameResultName(c.Result)), 1);
        controller->EndGame(end); // a repeated end event changes nothing
        // This is longer than the window's delay, so a repeated event that started a second
        // countdown would have reported its result by now.
        Step(3.1);
        EXPECT_EQ(log.Count(std::string("result ") + Models::GameResultName(c.Result)), 1);
        Engine::Node::Destroy(world.Root().Find(Screens::GameScreenLayout::GameName));
        // The destroyed screen is removed as the frame runs. Without it, the next BuildScreen
        // would meet the old one still in the tree.
        world.StepFrame();
    }
}

TEST_F(GameplayControllerTest, ScreensTallerThanSixteenByNineGetALargerCamera) {
    struct Case {
        Engine::Vec2 Screen;
        float Size;
    };
    // For 2400 the ratio is 2.222, which gives 0.452 / 0.56 * 3 + 10, about 12.42. The formula
    // alone would give 10.04 for 1920 and about 8.45 for 1600, so these two cases prove that 16:9
    // and shorter screens keep exactly 10.
    const Case cases[] = {{{1080, 1920}, 10}, {{1080, 2400}, ((2400.0f / 1080 - 1.77f) / 0.56f) * 3 + 10}, {{1080, 1600}, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Screen.y);
        world->SetScreenSize(c.Screen);
        BuildScreen();
        EXPECT_NEAR(controller->GetViews().mainCamera->OrthographicSize(), c.Size, 1e-4);
        Engine::Node::Destroy(world.Root().Find(Screens::GameScreenLayout::GameName));
        world.StepFrame();
    }
}

TEST_F(GameplayControllerTest, ANewLayReplacesOneStillRunningOnTheSameTrack) {
    StartMatch();
    controller->SetTileTokens(Side::Up, Tokens({{0, TileToken::Nuke}, {20, TileToken::Nuke}}), true, false);
    // No time passes between the two calls, so the first lay has placed tile 0 and is in its first
    // wait. Left running, it would reach tile 20 at 0.1 s, well within the half second stepped
    // below.
    controller->SetTileTokens(Side::Up, Tokens({{22, TileToken::Health}}), true, false);
    Step(0.5);
    // The first lay, stopped at its first wait, neither lays tile 20 nor clears what the second one laid.
    EXPECT_EQ(TileOf(Side::Up, 20)->TileToken(), TileToken::None);
    EXPECT_EQ(TileOf(Side::Up, 22)->TileToken(), TileToken::Health);
}

// A backgrounded match must pause (and resynchronise on return) rather than play on unseen.
TEST_F(GameplayControllerTest, TheMatchScreenStopsTheApplicationRunningInTheBackground) {
    // Turning the setting on first makes sure that the false below was set by building the screen
    // and is not just left from before.
    Engine::Application::SetRunInBackground(true);
    BuildScreen();
    EXPECT_FALSE(Engine::Application::RunInBackground());
}

// Each charge flies from beside its own die: one unit left of the pair for the first die, one right for the
// second, three units in front of it.
TEST_F(GameplayControllerTest, AChargeEffectStartsBesideItsDieInFrontOfThePair) {
    StartMatch(); // the local booster charges on 6s
    const Engine::Node* templ = controller->GetViews().boosterChargeEffectTemplate;
    // Two steps are missing and both dice match, so each die sends one effect. Nothing is stepped
    // afterwards, so the positions read below are the starting points.
    controller->CheckBoosterDice(Side::Down, {6, 6}, 2);
    std::vector<Engine::Vec3> starts;
    for (const auto& child : templ->Parent()->Children())
        if (child.get() != templ && child->Name() == templ->Name() && !child->IsDestroyPending()) {
            starts.push_back(child->WorldPosition());
            // Each shows the booster's die value on its way to the card.
            EXPECT_EQ(child->GetComponent<MoveAndScaleWithTween>()->diceImg->SpriteName(), "die_6");
        }
    ASSERT_EQ(starts.size(), 2u);
    const Engine::Vec3 pair = controller->DiceOf(Side::Down)->GetNode()->WorldPosition();
    // The copies are gathered in the order of the children, which is the order they were made in:
    // the first belongs to the left die and the second to the right one.
    const float offsets[] = {-1, 1};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(starts[i].x - pair.x, offsets[i], 1e-3);
        EXPECT_NEAR(starts[i].y - pair.y, 0, 1e-3);
        EXPECT_NEAR(starts[i].z - pair.z, -3, 1e-3);
    }
}

} // namespace
} // namespace Quillmere::Match::Testing
