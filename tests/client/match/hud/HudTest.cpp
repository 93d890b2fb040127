// The match HUD, the top canvas and the result window on the virtual clock: health and energy sequences,
// the fire button, the booster card, banners and countdown, the scenery toggle, and the result window's rows,
// texts and analytics by result.

#include "tests/support/SpriteFiles.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "engine/animation/Animator.h"
#include "client/match/controller/MatchCamera.h"
#include "client/match/towers/Nuke.h"
#include "engine/ui/Button.h"
#include "engine/ui/ElementGeometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/MatchFixture.h"

#include <filesystem>
#include <set>

namespace Quillmere::Match::Testing {
namespace {

// Exercises the match's on-screen elements through their own calls and reads texts, fills, colours
// and started animation states at chosen moments of a stepped clock. Every test begins in a
// running match with both sides' HUDs at hand, and reaches the nukes and the hint through the
// controller, the banners, scenery and result window through TopCanvas. Gradual changes are
// sampled before, during and after their expected span, while direct sets are read without
// waiting. Sounds, requests, log lines and analytics accumulate in the fixture, so repeated cases
// clear them or compare with an earlier count. The picture check compares the scene's sprite names
// with the files in the assets folder.
std::set<std::string> PicturesWithoutFile(Engine::Node& root) {
    return TestSupport::PicturesWithoutFile(root, std::filesystem::path(QUILLMERE_ASSETS_DIR) / "sprites");
}

class HudTest : public MatchFixture {
protected:
    // StartMatch has to run before the HUDs are fetched, and the base set-up before both. Tests
    // that depend on the booster cards also step past the first roll themselves.
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
        down = controller->Ui(Side::Down);
        up = controller->Ui(Side::Up);
    }

    static float Fill(Engine::Image* image) { return image->FillAmount(); }
    // The floating numbers shown so far, by their text.
    std::vector<std::string> Pops() {
        // Collects from the scene root because the floating numbers are made beside the HUDs,
        // under their parent. Both sides' numbers land in one list, so an exact comparison also
        // rules out an unexpected one.
        std::vector<std::string> texts;
        for (auto* effect : world.Root().GetComponentsInChildren<DamageAndReviveEffect>())
            if (effect->valueText)
                texts.push_back(effect->valueText->Text());
        return texts;
    }

    // The scene owns both HUDs. AgainstAPersonNoBotEventIsSent replaces the screen, and so works
    // through TopCanvas::Instance() and leaves these alone.
    GameplayUi* down = nullptr;
    GameplayUi* up = nullptr;
};

TEST_F(HudTest, AHealOfTwentyFromSeventyShowsTheNumberTheWhiteTrailAndGrowsAfterAPause) {
    // A true last argument puts the starting health in place without a floating number, so only
    // the heal below adds to the list. 70 of 100 gives a fill of 0.7.
    down->SetHealth(70, 0, 0, false, true);
    Step(0.05);
    ASSERT_NEAR(Fill(down->GetViews().healthFill), 0.7f, 1e-4);

    down->SetHealth(90, 20, 0, true, false);
    const auto& views = down->GetViews();
    EXPECT_EQ(views.healthTxt->Text(), "90");
    // On a heal the white trail jumps ahead to the new value and marks where the front bar will
    // end.
    EXPECT_NEAR(Fill(views.healthFillDown), 0.9f, 1e-4);
    EXPECT_EQ(views.healthFillDown->GetColor(), (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Pops(), std::vector<std::string>{"+20"});
    EXPECT_EQ(Played("heal"), 1);
    // Measured from the heal, the checks fall at 0.29 s, 0.50 s and 0.72 s. They fit a wait of 0.3
    // s and then 0.02 s a point, which for 20 points ends at 0.70 s.
    Step(0.29);
    EXPECT_NEAR(Fill(views.healthFill), 0.7f, 1e-4);
    Step(0.21);
    EXPECT_GT(Fill(views.healthFill), 0.71f); // growing, along the tween's ease
    EXPECT_LT(Fill(views.healthFill), 0.89f);
    Step(0.22);
    EXPECT_NEAR(Fill(views.healthFill), 0.9f, 1e-4);
    EXPECT_EQ(down->HealthAmount(), 90);
}

TEST_F(HudTest, AHealAtFullHealthSoundsButFloatsNoNumber) {
    down->SetHealth(100, 0, 0, false, true);
    Step(0.05);
    // The heal flag alone triggers the sound, while the number needs an amount other than zero.
    // The set-up call above has the flag off and so adds nothing to the sound count.
    down->SetHealth(100, 0, 0, true, false);
    Step(0.05);
    EXPECT_TRUE(Pops().empty()) << "a +0 would only puzzle the player";
    EXPECT_EQ(Played("heal"), 1);
    EXPECT_EQ(down->GetViews().healthTxt->Text(), "100");
}

TEST_F(HudTest, AHitLargerThanTheHealthEmptiesTheBarAtOnceAndShowsTheServersValue) {
    up->SetHealth(30, 0, 0, false, true);
    Step(0.05);
    // The front bar falls without a step of the clock, and the trail takes a colour other than the
    // white of a heal. The fill stops at 0 although the text shows -5.
    up->SetHealth(-5, 35, 0, false, false);
    const auto& views = up->GetViews();
    EXPECT_NEAR(Fill(views.healthFill), 0, 1e-6);
    EXPECT_EQ(views.healthTxt->Text(), "-5");
    EXPECT_NE(views.healthFillDown->GetColor(), (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Pops(), std::vector<std::string>{"-35"});
    // The trail's time goes by the size of the hit, 35, and not by the 30 points that were left:
    // 0.3 + 0.7 + 0.05 = 1.05 s.
    Step(0.3 + 35 * 0.02 + 0.05);
    EXPECT_NEAR(Fill(views.healthFillDown), 0, 1e-4); // the trail has caught up (to a bar never below 0)
}

TEST_F(HudTest, EnergyStopsAtThreeAndEveryExtraChargeRearmsTheNukeHint) {
    Engine::Node* hand = controller->GetViews().handForNuke;
    down->AddEnergy(0);
    Step(0.05);
    EXPECT_TRUE(down->IsFireButtonShown());
    // One charge is enough for the fire button, but the hint waits for a full counter.
    EXPECT_FALSE(controller->WaitingForNuke());
    down->AddEnergy(0);
    down->AddEnergy(0);
    Step(0.25);
    EXPECT_EQ(down->EnergyAmount(), 3);
    EXPECT_EQ(down->GetViews().nukeTxt->Text(), "3/3");
    EXPECT_NEAR(Fill(down->GetViews().nukeFill), 0.999f, 1e-3);
    EXPECT_TRUE(controller->WaitingForNuke());
    // Charges one and two share a sound, and the third, which completes the counter, has its own.
    EXPECT_EQ(Played("nuke_fill_1"), 2);
    EXPECT_EQ(Played("nuke_fill_2"), 1);

    Step(5);
    down->AddEnergy(0); // a fourth charge: still 3, the hint counts again from here
    // 9.75 s after the third charge and 4.5 s after the fourth. Since the hand is out 9.1 s after
    // the fourth, a wait still running from the third would have ended by now.
    Step(4.5);
    EXPECT_EQ(down->EnergyAmount(), 3);
    EXPECT_FALSE(hand->ActiveSelf());
    Step(4.6);
    EXPECT_TRUE(hand->ActiveSelf());

    down->ShootNukeClicked();
    EXPECT_EQ(down->EnergyAmount(), 0);
    EXPECT_EQ(down->GetViews().nukeTxt->Text(), "0/3");
    EXPECT_FALSE(hand->ActiveSelf());
    EXPECT_FALSE(controller->WaitingForNuke());
    EXPECT_TRUE(down->GetViews().nukeBtn->WasStarted("Booster_BTN_Outro"));
    ASSERT_TRUE(WaitReceived("UseNukeRequest", 1));
    down->ShootNukeClicked(); // nothing left to fire
    // A condition that is never true makes this last the whole 50 ms, so a second request would
    // have time to show up in the count.
    StepUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Received("UseNukeRequest"), 1);
}

TEST_F(HudTest, TheOpponentsHudNeverShowsAFireButtonOrAHint) {
    for (int i = 0; i < 5; ++i)
        up->AddEnergy(0);
    // Longer than the 9.1 s within which the local player's hint appears, so a hint armed by this
    // side would be visible.
    Step(10);
    EXPECT_EQ(up->EnergyAmount(), 3);
    EXPECT_EQ(up->GetViews().nukeBtn, nullptr);
    EXPECT_FALSE(controller->WaitingForNuke());
    EXPECT_FALSE(controller->GetViews().handForNuke->ActiveSelf());
    controller->GetNukeShot(Side::Up, 90, 10); // the opponent fires: its counter empties
    EXPECT_EQ(up->EnergyAmount(), 0);
}

// The resynchronised charge: the nuke is armed whenever there is charge, the fire button shows on the local HUD
// only, and no hint is armed however long the player waits.
TEST_F(HudTest, APlayerBacksEnergyArmsTheNukeAndShowsTheFireButtonWithoutAHint) {
    // value is what SetEnergy is given and shown is what the HUD keeps: 5 is held at 3. armed is
    // true for any charge above zero, and on the opponent's side it concerns the nuke only,
    // because that HUD has no button.
    struct Case {
        Side side;
        int value;
        int shown;
        const char* text;
        bool armed;
    };
    const Case cases[] = {
        {Side::Down, 0, 0, "0/3", false},
        {Side::Down, 2, 2, "2/3", true},
        {Side::Down, 5, 3, "3/3", true},
        {Side::Up, 1, 1, "1/3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SideName(c.side)) + " " + std::to_string(c.value));
        GameplayUi* ui = controller->Ui(c.side);
        Engine::Animator* nuke = controller->NukeOf(c.side)->anim;
        // Started states add up over the cases. Without clearing them, an earlier case's
        // activation would satisfy WasStarted for a later one.
        nuke->ClearStartedStates();
        // The opponent's HUD holds a null button, so the check is needed before the call.
        if (ui->GetViews().nukeBtn)
            ui->GetViews().nukeBtn->ClearStartedStates();
        ui->SetEnergy(c.value);
        Step(0.05);
        EXPECT_EQ(ui->EnergyAmount(), c.shown);
        EXPECT_EQ(ui->GetViews().nukeTxt->Text(), c.text);
        EXPECT_NEAR(Fill(ui->GetViews().nukeFill), c.shown * 0.333f, 1e-3);
        EXPECT_EQ(nuke->WasStarted("Nuke_Activated"), c.armed);
        if (c.side == Side::Down) {
            EXPECT_EQ(ui->IsFireButtonShown(), c.armed);
            EXPECT_EQ(ui->GetViews().nukeBtn->WasStarted("Booster_BTN_Activation"), c.armed);
        } else {
            EXPECT_EQ(ui->GetViews().nukeBtn, nullptr);
        }
    }
    // Long enough for a hint to have appeared if SetEnergy armed one as AddEnergy does at the
    // third charge.
    Step(9.5);
    EXPECT_FALSE(controller->WaitingForNuke());
    EXPECT_FALSE(controller->GetViews().handForNuke->ActiveSelf());
}

// One charge from a matching die: the count rises at once with the charge sound, and the card shows it when
// the charge effect lands 800 ms later: the local card pulses, the text changes and the bar fills over 0.2 s.
// The charge that reaches the limit makes the card ready, on either side.
TEST_F(HudTest, ACardChargeShowsOnTheCardWhenTheChargeLandsAndTheLastOneMakesItReady) {
    Step(1.5); // the first roll has ended and checked its dice
    for (Side side : {Side::Down, Side::Up}) {
        SCOPED_TRACE(SideName(side));
        GameplayUi* ui = controller->Ui(side);
        const int limit = side == Side::Down ? 3 : 2; // from the stored room
        const std::string empty = "0/" + std::to_string(limit);
        // The share of the bar that one charge fills: a third on the local card, half on the
        // opponent's.
        const float oneStep = 1.0f / limit;
        ui->SetBoosterUi(side == Side::Down ? 6 : 5, limit, side == Side::Down ? 1 : 2);
        // Drops whatever the first roll charged, so the counts below start from 0. It also starts
        // a card state of its own, which is why the started states are cleared after it and not
        // before.
        ui->SetBooster(0);
        Engine::Animator* card = ui->GetViews().boosterAnim;
        card->ClearStartedStates();
        // The second side runs after the first has already played this sound, so the test compares
        // with the count so far.
        const int charges = Played("booster_charge");

        ui->AddBooster();
        EXPECT_EQ(ui->BoosterChargedAmount(), 1);
        EXPECT_EQ(Played("booster_charge"), charges + 1);
        // 0.79 s and then 0.02 s put the checks on either side of the landing at 0.8 s.
        Step(0.79);
        EXPECT_FALSE(card->WasStarted("Booster_Charge"));
        EXPECT_EQ(ui->GetViews().boosterTxt->Text(), empty);
        EXPECT_NEAR(Fill(ui->GetViews().boosterFill), 0, 1e-6);
        Step(0.02);
        EXPECT_EQ(card->WasStarted("Booster_Charge"), side == Side::Down);
        EXPECT_EQ(ui->GetViews().boosterTxt->Text(), "1/" + std::to_string(limit));
        // 0.90 s after the charge, with the fill running from 0.8 s to 1.0 s. The next step ends
        // at 1.02 s, just after it.
        Step(0.09); // halfway through the fill
        EXPECT_GT(Fill(ui->GetViews().boosterFill), 0.01f);
        EXPECT_LT(Fill(ui->GetViews().boosterFill), oneStep - 0.01f);
        Step(0.12);
        EXPECT_NEAR(Fill(ui->GetViews().boosterFill), oneStep, 1e-4);
        EXPECT_FALSE(card->WasStarted("Booster_Card_Ready"));

        // Adds the remaining charges together, two on the local card and one on the opponent's, so
        // a single landing time decides when the card becomes ready.
        for (int i = 1; i < limit; ++i)
            ui->AddBooster();
        Step(0.79);
        EXPECT_FALSE(card->WasStarted("Booster_Card_Ready"));
        Step(0.02);
        EXPECT_TRUE(card->WasStarted("Booster_Card_Ready"));
        // The landing was 0.01 s ago at most, so this outlasts the 0.2 s fill.
        Step(0.25);
        EXPECT_EQ(ui->BoosterChargedAmount(), limit);
        EXPECT_EQ(ui->GetViews().boosterTxt->Text(), std::to_string(limit) + "/" + std::to_string(limit));
        EXPECT_NEAR(Fill(ui->GetViews().boosterFill), 1, 1e-4);
    }
}

// The server's own count, set directly: below the limit the card shows empty, at or above it ready and held
// at the limit; the bar jumps at once.
TEST_F(HudTest, ADirectSetShowsTheCardEmptyBelowTheLimitAndReadyAtItAtOnce) {
    struct Case {
        int value;
        int shown;
        const char* state;
        const char* text;
    };
    const Case cases[] = {
        {1, 1, "Booster_Card_Empty", "1/3"},
        {3, 3, "Booster_Card_Ready", "3/3"},
        {5, 3, "Booster_Card_Ready", "3/3"},
        {0, 0, "Booster_Card_Empty", "0/3"},
    };
    // Lets the first roll's dice check pass, so that it cannot change the card between the direct
    // sets.
    Step(1.5);
    Engine::Animator* card = down->GetViews().boosterAnim;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        card->ClearStartedStates();
        down->SetBooster(c.value);
        EXPECT_EQ(down->BoosterChargedAmount(), c.shown);
        EXPECT_TRUE(card->WasStarted(c.state));
        // Exactly one state is started, so a direct set never adds the charge pulse to the empty
        // or ready state.
        EXPECT_EQ(card->StartedStates().size(), 1u);
        EXPECT_EQ(down->GetViews().boosterTxt->Text(), c.text);
        // Read without stepping the clock, which is what proves that the bar jumps: a count of 1
        // gives a third immediately.
        EXPECT_NEAR(Fill(down->GetViews().boosterFill), c.shown / 3.0f, 1e-4);
    }
}

TEST_F(HudTest, TheSceneryButtonHidesAndShowsTheTrees) {
    Engine::Node* trees = controller->GetViews().mainCamera->GetNode()->Find("Trees");
    ASSERT_NE(trees, nullptr);
    // The button acts on the node that the canvas holds. This makes sure it is the same node that
    // the checks below read from under the camera.
    ASSERT_EQ(TopCanvas::Instance()->Trees(), trees);
    auto* button = TopCanvas::Instance()->GetNode()->Find("TreesButton")->GetComponent<Engine::Button>();
    ASSERT_TRUE(trees->ActiveSelf());
    ASSERT_TRUE(button->Click());
    EXPECT_FALSE(trees->ActiveSelf());
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(trees->ActiveSelf());
}

TEST_F(HudTest, TheTenSecondBannerRunsTheCountdownInStepWithTheClock) {
    TopCanvas* canvas = TopCanvas::Instance();
    const auto& views = canvas->GetViews();
    // Everything is timed from this call: 9 at 1 s, 8 at 2 s as the banner goes, down to 1 at 9 s,
    // then the end banner from 10 s to 12 s.
    canvas->Show10sAnim();
    EXPECT_TRUE(views._10secAnim->ActiveSelf());
    EXPECT_FALSE(views._countDownTxt->GetNode()->ActiveSelf());
    Step(0.98);
    EXPECT_FALSE(views._countDownTxt->GetNode()->ActiveSelf()); // the first digit comes a second after the banner
    Step(0.04);
    EXPECT_TRUE(views._countDownTxt->GetNode()->ActiveSelf());
    EXPECT_EQ(views._countDownTxt->Text(), "9");
    Step(0.13);
    EXPECT_GT(views._countDownTxt->GetColor().a, 0.1f); // fading in over 0.3 s
    EXPECT_LT(views._countDownTxt->GetColor().a, 0.9f);
    Step(0.81); // 1.98 s
    EXPECT_TRUE(views._10secAnim->ActiveSelf());
    EXPECT_EQ(views._countDownTxt->Text(), "9");
    Step(0.04);
    EXPECT_FALSE(views._10secAnim->ActiveSelf()); // the banner shows for 2 s
    EXPECT_EQ(views._countDownTxt->Text(), "8");
    // Each digit shows for exactly one second.
    for (int digit = 7; digit >= 1; --digit) {
        SCOPED_TRACE(digit);
        // The two steps make one second together, so the checks do not drift from digit to digit.
        // For digit 7 the text still reads "8" after 0.94 s and "7" after the remaining 0.06 s.
        Step(0.94);
        EXPECT_EQ(views._countDownTxt->Text(), std::to_string(digit + 1));
        Step(0.06);
        EXPECT_EQ(views._countDownTxt->Text(), std::to_string(digit));
    }
    EXPECT_FALSE(views._endAnim->ActiveSelf());
    Step(1.0);
    EXPECT_TRUE(views._endAnim->ActiveSelf());
    Step(1.9);
    EXPECT_TRUE(views._endAnim->ActiveSelf()); // the end banner shows for 2 s
    Step(0.15);
    EXPECT_FALSE(views._endAnim->ActiveSelf());
}

TEST_F(HudTest, EachBoosterCardShowsItsSidesBoosterAndALostBoosterShowsInTheResult) {
    // The stored room: the local player plays booster 1, the computer booster 2.
    auto pictureOf = [](Engine::Image* image) { return image->GetSprite() ? image->GetSprite()->Name : std::string(); };
    EXPECT_EQ(pictureOf(down->GetViews().boosterImage), "booster_1");
    EXPECT_EQ(pictureOf(up->GetViews().boosterImage), "booster_2");
    // Both dice show the local card's charging value, 6. The full second that follows lets the
    // charge land, 0.8 s later, before the picture is read again.
    controller->CheckBoosterDice(Side::Down, {6, 6}, 2); // charging keeps the picture
    Step(1);
    EXPECT_EQ(pictureOf(down->GetViews().boosterImage), "booster_1");

    EndGameWinodw* window = TopCanvas::Instance()->EndWindow();
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Lose;
    end.PlayersHealth = std::vector<std::int32_t>{0, 30};
    // Booster 4 differs from the 1 this player has in the room, so the picture can only come from
    // the argument.
    window->Open(end, 4, 2);
    EXPECT_EQ(pictureOf(window->GetViews().boosterImage), "booster_4");
    // The frame comes from the menu's record of the player's boosters; without it the layout's frame stays.
    EXPECT_FALSE(pictureOf(window->GetViews().boosterFrameImage).empty());
}

TEST_F(HudTest, EveryPictureOfTheMatchHasItsFile) {
    EXPECT_EQ(PicturesWithoutFile(world.Root()), std::set<std::string>{});
}

TEST_F(HudTest, ACardWithoutAPictureKeepsTheSwitchedOffOne) {
    Engine::Node::Destroy(Services::ResourcesStaticData::Instance()->GetNode());
    // The node goes away with the frame, and only then is Instance() null. The card showed
    // booster_1 until now, so the call below really changes it to the inactive picture.
    world.StepFrame();
    ASSERT_EQ(Services::ResourcesStaticData::Instance(), nullptr);
    down->SetBoosterUi(6, 3, 5);
    EXPECT_EQ(down->GetViews().boosterImage->GetSprite()->Name, "booster_inactive");
}

TEST_F(HudTest, TheResultWindowShowsRowsTextsAndSendsAnalyticsByResult) {
    // One row for each result. Amounts come unsigned and the result gives the trophy sign, so 12
    // becomes "-12" on a loss and 0 becomes "+0" on a win. An amount of zero hides its row, and
    // only a loss shows the booster row.
    struct Case {
        Models::GameResult Result;
        std::int32_t Coins;
        std::int32_t Trophies;
        const char* ResultText;
        bool CoinRow, TrophyRow, BoosterRow;
        const char* CoinText;
        const char* TrophyText;
        std::vector<std::string> Design;
        std::size_t Resources;
    };
    const Case cases[] = {
        {Models::GameResult::Win, 50, 0, "You won", true, false, false, "50", "+0",
            {"Match:Player:1:Win", "Match:Bot:2:Lose"}, 1},
        {Models::GameResult::Lose, 0, 12, "You lost", false, true, true, "", "-12",
            {"Match:Player:1:Lose", "Match:Bot:2:Win"}, 1},
        {Models::GameResult::Draw, 5, 3, "Draw", true, true, false, "5", "+3",
            {"Match:Player:1:Draw", "Match:Bot:2:Draw"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Models::GameResultName(c.Result));
        auto* node = world.Root().CreateChild("Window");
        EndGameWinodw* component = node->AddComponent<EndGameWinodw>();
        EndGameWinodw::Views views = TopCanvas::Instance()->EndWindow()->GetViews();
        // All cases write to the same layout elements. Emptying this one shows that a coin change
        // of 0 leaves the text untouched, which an old "50" would hide.
        views.coinChangeText->SetText("");
        component->SetViews(views);
        analytics.Clear();

        Models::MatchEndEvent end;
        end.Result = c.Result;
        end.CoinChange = c.Coins;
        end.TrophyChange = c.Trophies;
        end.PlayersHealth = std::vector<std::int32_t>{44, 0};
        component->Open(end, 1, 2);
        EXPECT_EQ(views.resultTxt->Text(), c.ResultText);
        EXPECT_EQ(views.health1Txt->Text(), "44");
        EXPECT_EQ(views.health2Txt->Text(), "0");
        EXPECT_EQ(views.name1Txt->Text(), "Me");
        EXPECT_EQ(views.name2Txt->Text(), "Bot");
        EXPECT_EQ(views.coinChangeRow->ActiveSelf(), c.CoinRow);
        EXPECT_EQ(views.trophyChangeRow->ActiveSelf(), c.TrophyRow);
        EXPECT_EQ(views.boosterLoseRow->ActiveSelf(), c.BoosterRow);
        EXPECT_EQ(views.coinChangeText->Text(), c.CoinText);
        EXPECT_EQ(views.trophyChangeText->Text(), c.TrophyText);
        if (c.BoosterRow) {
            EXPECT_EQ(views.boosterLoseText->Text(), "-1");
        }
        EXPECT_EQ(DesignEvents(), c.Design);
        std::size_t resources = 0;
        for (const auto& event : analytics.Events())
            if (event.What == Platform::RecordedAnalyticsEvent::Kind::Resource)
                ++resources;
        EXPECT_EQ(resources, c.Resources);
        // Removes this case's window component; the views it wrote to belong to the layout and
        // stay for the next case.
        Engine::Node::Destroy(node);
    }
}

TEST_F(HudTest, AgainstAPersonNoBotEventIsSent) {
    // Room index 1 is the opponent, and the id marks it as a person instead of the computer. The
    // change must come before BuildScreen, with the old screen destroyed and a frame stepped in
    // between.
    GameplayNetwork::RoomPlayers[1].RoomPlayerInfo->PlayerID = 99;
    Engine::Node::Destroy(world.Root().Find(Screens::GameScreenLayout::GameName));
    world.StepFrame();
    BuildScreen();
    analytics.Clear();
    // The default result counts as a win, as the single expected event shows.
    Models::MatchEndEvent end;
    end.PlayersHealth = std::vector<std::int32_t>{10, 0};
    TopCanvas::Instance()->EndWindow()->Open(end, 1, 2);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"Match:Player:1:Win"});
}

TEST_F(HudTest, MirroredResultNamesForTheBotsEvent) {
    EXPECT_STREQ(EndGameWinodw::MirroredResultName(Models::GameResult::Win), "Lose");
    EXPECT_STREQ(EndGameWinodw::MirroredResultName(Models::GameResult::Lose), "Win");
    EXPECT_STREQ(EndGameWinodw::MirroredResultName(Models::GameResult::Draw), "Draw");
    // A value outside the enumeration gets a name of its own instead of one of the three results.
    EXPECT_STREQ(EndGameWinodw::MirroredResultName(static_cast<Models::GameResult>(7)), "Error");
}

TEST_F(HudTest, AResultWithTooFewHealthEntriesShowsNoneAndLogs) {
    Models::MatchEndEvent end;
    // The event carries the first player's health only. The second text must end up empty, not
    // show a 0 that would read as a real value.
    end.PlayersHealth = std::vector<std::int32_t>{10};
    TopCanvas::Instance()->EndWindow()->Open(end, 1, 2);
    EXPECT_EQ(TopCanvas::Instance()->EndWindow()->GetViews().health1Txt->Text(), "10");
    EXPECT_EQ(TopCanvas::Instance()->EndWindow()->GetViews().health2Txt->Text(), "");
    EXPECT_EQ(log.Count("EndGameWinodw: MatchEndEvent holds no health for room index 1"), 1);
}

// Both HUDs' two markers start hidden; the second follows EnableDiceClicked and DisableDiceClicked.
TEST_F(HudTest, TheMarkersStartHiddenAndTheSecondFollowsTheDiceClickCalls) {
    for (GameplayUi* ui : {down, up}) {
        SCOPED_TRACE(SideName(ui->GetViews().side));
        EXPECT_FALSE(ui->GetViews().x->ActiveSelf());
        EXPECT_FALSE(ui->GetViews().x2->ActiveSelf());
        ui->EnableDiceClicked();
        EXPECT_TRUE(ui->GetViews().x2->ActiveSelf());
        EXPECT_FALSE(ui->GetViews().x->ActiveSelf());
        ui->DisableDiceClicked();
        EXPECT_FALSE(ui->GetViews().x2->ActiveSelf());
    }
}

TEST_F(HudTest, TheLastSecondsCountdownStandsClearOfTheTenSecondBannerItSharesASecondWith) {
    // The banner stays up for the countdown's first digit, so the two must not be drawn over each other.
    const TopCanvas::Views& views = TopCanvas::Instance()->GetViews();
    Engine::Node* banner = views._10secAnim;
    Engine::Node* digits = views._countDownTxt->GetNode();
    // Both are switched on by hand, so their frames can be measured together without running the
    // banner's schedule.
    banner->SetActive(true);
    digits->SetActive(true);
    const auto bannerFrame = Engine::ElementGeometry::Of(*banner);
    const auto digitsFrame = Engine::ElementGeometry::Of(*digits);
    // Either frame may come back empty, and both are dereferenced below, so the test stops here in
    // that case.
    ASSERT_TRUE(bannerFrame && digitsFrame);
    EXPECT_TRUE(bannerFrame->Bounds().Intersect(digitsFrame->Bounds()).Empty());
}

} // namespace
} // namespace Quillmere::Match::Testing
