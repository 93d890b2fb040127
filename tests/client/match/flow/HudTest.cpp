// The match HUD, the top canvas and the result window on the virtual clock: health and energy sequences,
// the fire button, banners and countdown, and the result window's rows, texts and analytics by result.

#include "tests/support/SpriteFiles.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "tests/client/match/support/MatchFixture.h"

#include <filesystem>
#include <set>

namespace Quillmere::Match::Testing {
namespace {

// Checks the on-screen match elements by calling them directly and reading their views back, with
// the clock stepped to just before and just after each change is due. The fixture starts a match
// for each test and keeps both sides' HUDs. The controller supplies the nuke hint, and
// TopCanvas::Instance() supplies the banners and the result window. Sounds, requests, log lines
// and analytics are counted through the fixture's records, so a test that needs a fresh count
// clears them or compares totals. The picture check walks the scene from its root and compares
// sprite names with the files under the assets folder.
std::set<std::string> PicturesWithoutFile(Engine::Node& root) {
    return TestSupport::PicturesWithoutFile(root, std::filesystem::path(QUILLMERE_ASSETS_DIR) / "sprites");
}

class HudTest : public MatchFixture {
protected:
    // The HUDs are fetched only after the base set-up and StartMatch, so each test begins with a
    // running match and both pointers filled.
    void SetUp() override {
        MatchFixture::SetUp();
        StartMatch();
        down = controller->Ui(Side::Down);
        up = controller->Ui(Side::Up);
    }

    static float Fill(Engine::Image* image) { return image->FillAmount(); }
    // The floating numbers shown so far, by their text.
    std::vector<std::string> Pops() {
        // The numbers are made under the HUD's parent, so the search starts at the scene root and
        // covers both sides. A test that compares the whole list therefore also proves that no
        // second number appeared.
        std::vector<std::string> texts;
        for (auto* effect : world.Root().GetComponentsInChildren<DamageAndReviveEffect>())
            if (effect->valueText)
                texts.push_back(effect->valueText->Text());
        return texts;
    }

    // Borrowed from the scene, which owns them. They must not be used once a test has destroyed
    // the screen they belong to.
    GameplayUi* down = nullptr;
    GameplayUi* up = nullptr;
};

TEST_F(HudTest, AHealOfTwentyFromSeventyShowsTheNumberTheWhiteTrailAndGrowsAfterAPause) {
    // The last argument sets the starting health without a floating number, which is why the list
    // checked after the heal holds "+20" alone. Health runs to 100, so 70 fills 0.7 of the bar.
    down->SetHealth(70, 0, 0, false, true);
    Step(0.05);
    ASSERT_NEAR(Fill(down->GetViews().healthFill), 0.7f, 1e-4);

    down->SetHealth(90, 20, 0, true, false);
    const auto& views = down->GetViews();
    EXPECT_EQ(views.healthTxt->Text(), "90");
    EXPECT_NEAR(Fill(views.healthFillDown), 0.9f, 1e-4);
    EXPECT_EQ(views.healthFillDown->GetColor(), (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Pops(), std::vector<std::string>{"+20"});
    EXPECT_EQ(Played("heal"), 1);
    // The three checks fit a pause of 0.3 s followed by 0.02 s a point, 0.4 s for these 20 points.
    // At 0.29 s the bar has not moved, at 0.50 s it is under way, and at 0.72 s it has just
    // arrived.
    Step(0.29);
    EXPECT_NEAR(Fill(views.healthFill), 0.7f, 1e-4);
    Step(0.21);
    EXPECT_GT(Fill(views.healthFill), 0.71f); // growing, along the tween's ease
    EXPECT_LT(Fill(views.healthFill), 0.89f);
    Step(0.22);
    EXPECT_NEAR(Fill(views.healthFill), 0.9f, 1e-4);
    EXPECT_EQ(down->HealthAmount(), 90);
}

TEST_F(HudTest, AHitLargerThanTheHealthEmptiesTheBarAtOnceAndShowsTheServersValue) {
    up->SetHealth(30, 0, 0, false, true);
    Step(0.05);
    // A hit works the other way round from a heal: the front bar drops immediately and the
    // coloured trail follows. The text keeps the negative value, while the fill is held at 0.
    up->SetHealth(-5, 35, 0, false, false);
    const auto& views = up->GetViews();
    EXPECT_NEAR(Fill(views.healthFill), 0, 1e-6);
    EXPECT_EQ(views.healthTxt->Text(), "-5");
    EXPECT_NE(views.healthFillDown->GetColor(), (Engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(Pops(), std::vector<std::string>{"-35"});
    // A pause of 0.3 s, 0.02 s for each of the 35 points and 0.05 s to spare make 1.05 s.
    Step(0.3 + 35 * 0.02 + 0.05);
    EXPECT_NEAR(Fill(views.healthFillDown), 0, 1e-4); // the trail has caught up (to a bar never below 0)
}

TEST_F(HudTest, EnergyStopsAtThreeAndEveryExtraChargeRearmsTheNukeHint) {
    Engine::Node* hand = controller->GetViews().handForNuke;
    down->AddEnergy(0);
    Step(0.05);
    EXPECT_TRUE(down->IsFireButtonShown());
    EXPECT_FALSE(controller->WaitingForNuke());
    down->AddEnergy(0);
    down->AddEnergy(0);
    Step(0.25);
    EXPECT_EQ(down->EnergyAmount(), 3);
    EXPECT_EQ(down->GetViews().nukeTxt->Text(), "3/3");
    // Each charge is worth 0.333 of the bar, so three give 0.999 rather than exactly 1.
    EXPECT_NEAR(Fill(down->GetViews().nukeFill), 0.999f, 1e-3);
    EXPECT_TRUE(controller->WaitingForNuke());
    // The first two charges play one sound and the charge that fills the counter plays the other.
    EXPECT_EQ(Played("nuke_fill_1"), 2);
    EXPECT_EQ(Played("nuke_fill_2"), 1);

    Step(5);
    down->AddEnergy(0); // a fourth charge: still 3, the hint counts again from here
    // By now 9.75 s have passed since the third charge but only 4.5 s since the fourth. The hand
    // appears within 9.1 s of a charge, as the next check shows, so it would already be visible
    // had the fourth charge not restarted the wait.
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
    // The condition never holds, so this runs for its full 50 ms and gives a wrongly sent second
    // request time to arrive before the count is read.
    StepUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Received("UseNukeRequest"), 1);
}

TEST_F(HudTest, TheOpponentsHudNeverShowsAFireButtonOrAHint) {
    // Two charges more than the limit, so the cap is checked on this side too. The following 10 s
    // are longer than the wait after which the local hint appears.
    for (int i = 0; i < 5; ++i)
        up->AddEnergy(0);
    Step(10);
    EXPECT_EQ(up->EnergyAmount(), 3);
    EXPECT_EQ(up->GetViews().nukeBtn, nullptr);
    EXPECT_FALSE(controller->WaitingForNuke());
    EXPECT_FALSE(controller->GetViews().handForNuke->ActiveSelf());
    controller->GetNukeShot(Side::Up, 90, 10); // the opponent fires: its counter empties
    EXPECT_EQ(up->EnergyAmount(), 0);
}

TEST_F(HudTest, TheTenSecondBannerRunsTheCountdownInStepWithTheClock) {
    TopCanvas* canvas = TopCanvas::Instance();
    const auto& views = canvas->GetViews();
    // The schedule from this call: the 9 comes at 1 s, the banner leaves at 2 s as the 8 arrives,
    // the 1 comes at 9 s, and the end banner follows at 10 s.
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
        // 0.94 s and 0.06 s add up to one second, so every round checks at the same point of its
        // digit. In the first round the text is still "8" after the first step and "7" after the
        // second.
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
    controller->CheckBoosterDice(Side::Down, {6, 6}, 2); // charging keeps the picture
    Step(1);
    EXPECT_EQ(pictureOf(down->GetViews().boosterImage), "booster_1");

    EndGameWinodw* window = TopCanvas::Instance()->EndWindow();
    Models::MatchEndEvent end;
    end.Result = Models::GameResult::Lose;
    end.PlayersHealth = std::vector<std::int32_t>{0, 30};
    // The second argument is the local player's booster and the third the opponent's. Passing 4,
    // although the room gave the local player 1, shows that the lost booster's picture follows the
    // argument.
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
    // Destruction completes with the frame, so Instance() is null only after this step. Without it
    // the card would still find its picture.
    world.StepFrame();
    ASSERT_EQ(Services::ResourcesStaticData::Instance(), nullptr);
    down->SetBoosterUi(6, 3, 5);
    EXPECT_EQ(down->GetViews().boosterImage->GetSprite()->Name, "booster_inactive");
}

TEST_F(HudTest, TheResultWindowShowsRowsTextsAndSendsAnalyticsByResult) {
    // Trophies holds the amount without a sign, and the result decides the sign shown: 12 on a
    // loss reads "-12", 3 on a draw reads "+3". A row shows only when its amount is not zero, and
    // the booster row only on a loss. A draw sends no resource event although both amounts change.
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
        // The cases share the layout's elements, so the previous text would remain. Clearing it
        // lets the loss case prove that no coin text is written when the change is 0, instead of
        // finding the earlier "50".
        views.coinChangeText->SetText("");
        component->SetViews(views);
        // The records run on between cases. Without this the second case would also count the
        // first one's events.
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
        Engine::Node::Destroy(node);
    }
}

TEST_F(HudTest, AgainstAPersonNoBotEventIsSent) {
    // The opponent's id has to change before the screen is rebuilt. The old screen is destroyed
    // first and a frame is stepped to complete that, so that the new one is built from the changed
    // room.
    GameplayNetwork::RoomPlayers[1].RoomPlayerInfo->PlayerID = 99;
    Engine::Node::Destroy(world.Root().Find(Screens::GameScreenLayout::GameName));
    world.StepFrame();
    BuildScreen();
    analytics.Clear();
    Models::MatchEndEvent end;
    // Result stays at its default, which the expected event shows to be a win.
    end.PlayersHealth = std::vector<std::int32_t>{10, 0};
    TopCanvas::Instance()->EndWindow()->Open(end, 1, 2);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"Match:Player:1:Win"});
}

TEST_F(HudTest, MirroredResultNamesForTheBotsEvent) {
    EXPECT_STREQ(EndGameWinodw::MirroredResultName(Models::GameResult::Win), "Lose");
    EXPECT_STREQ(EndGameWinodw::MirroredResultName(Models::GameResult::Lose), "Win");
    EXPECT_STREQ(EndGameWinodw::MirroredResultName(Models::GameResult::Draw), "Draw");
    // 7 is outside the enumeration and checks the fallback name.
    EXPECT_STREQ(EndGameWinodw::MirroredResultName(static_cast<Models::GameResult>(7)), "Error");
}

TEST_F(HudTest, AResultWithTooFewHealthEntriesShowsNoneAndLogs) {
    Models::MatchEndEvent end;
    // One entry where two players need one: the first is shown, the second text stays empty and
    // the log names the index that was missing.
    end.PlayersHealth = std::vector<std::int32_t>{10};
    TopCanvas::Instance()->EndWindow()->Open(end, 1, 2);
    EXPECT_EQ(TopCanvas::Instance()->EndWindow()->GetViews().health1Txt->Text(), "10");
    EXPECT_EQ(TopCanvas::Instance()->EndWindow()->GetViews().health2Txt->Text(), "");
    EXPECT_EQ(log.Count("EndGameWinodw: MatchEndEvent holds no health for room index 1"), 1);
}

} // namespace
} // namespace Quillmere::Match::Testing

namespace Quillmere::Match::Testing {
namespace {

// Both HUDs' two markers start hidden; the second follows EnableDiceClicked and DisableDiceClicked.
TEST_F(HudTest, TheMarkersStartHiddenAndTheSecondFollowsTheDiceClickCalls) {
    // Both sides go through the same calls, and the trace names the side on which a check failed.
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

} // namespace
} // namespace Quillmere::Match::Testing
