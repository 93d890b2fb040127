// The progression road and the lobby summary: bar fractions, one claim button at a time, coin versus booster
// claims, the reward popup's claim into the stock, and the summary's target, prize and badge.

#include "tests/client/menu/MenuSideEffects.h"
#include "tests/client/menu/progression/ProgressionFixture.h"

#include "client/menu/progression/RewardPopupItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu::Testing {
namespace {

// Each test starts with 100 stored coins, the lobby page, road and reward popup built and one
// frame stepped, and an empty shell call log. Tests that compare the whole log rely on that last
// point.
class ProgressionTest : public ProgressionFixture {
public:
    void SetUp() override {
        // The base SetUp has to run first: its StepFrame starts the lobby, which logs "settings".
        // Clearing before it would leave that entry in front of the "avatar off" that opening the
        // road logs.
        ProgressionFixture::SetUp();
        shell->calls.clear(); // the lobby applied the settings when it started
    }

    static bool ClaimShown(const ProgressionItem* item) { return item->GetViews().ClaimButton->ActiveSelf(); }
    Engine::TextLabel* LobbyLabel(const char* path) {
        return world.Root().Find("LobbyPage")->Find(path)->GetComponent<Engine::TextLabel>();
    }

    // Held by pointer because it needs the world's root, which BuildOwn passes in during SetUp. As
    // a member of the derived class it is destroyed before the members of the base fixtures.
    std::unique_ptr<MenuSideEffects> effects;

protected:
    // Runs inside the fixture's SetUp, before the first frame, so the side effects are in place
    // when the lobby and the road start.
    void BuildOwn() override { effects = std::make_unique<MenuSideEffects>(world.Root()); }
};

// Each bar spans the gap from the previous threshold to its own. With 75 trophies the first is
// past its end, the second stands at (75 - 50) / (100 - 50) = 0.5, and the third would be (75 -
// 100) / 50 = -0.5, which shows as 0.
TEST_F(ProgressionTest, BarsFillBetweenMilestones) {
    OpenRoad(75, {Milestone(50, Status::CanClaim, 10), Milestone(100, Status::CantClaim, 20), Milestone(150, Status::CantClaim, 30)});
    ASSERT_EQ(road->Items().size(), 3u);
    // The raw fraction is not clamped: (75 - 0) / (50 - 0) = 1.5. The first row's image, with the
    // same numbers, shows 1.0.
    EXPECT_FLOAT_EQ(ProgressionPopup::FillFraction(75, 0, 50), 1.5f);
    // Equal thresholds leave no segment: full once reached, empty before, never a division by zero.
    EXPECT_FLOAT_EQ(ProgressionPopup::FillFraction(60, 50, 50), 1.0f);
    EXPECT_FLOAT_EQ(ProgressionPopup::FillFraction(40, 50, 50), 0.0f);
    EXPECT_FLOAT_EQ(Item(0)->GetViews().BarFill->FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(Item(1)->GetViews().BarFill->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(Item(2)->GetViews().BarFill->FillAmount(), 0.0f);
    EXPECT_EQ(Item(2)->GetViews().RequiredTrophyLabel->Text(), "150");
    // Compares the entire log, so opening the road may make one shell call and no more, although
    // OpenRoad calls both forms of Initialize.
    EXPECT_EQ(shell->calls, std::vector<std::string>{"avatar off"});
    EXPECT_FLOAT_EQ(popups->Find(ProgressionLayout::ListName)->GetComponent<Engine::ScrollView>()->VerticalNormalizedPosition(), 0)
        << "the road opens at its bottom";
}

TEST_F(ProgressionTest, InFarsiARowReadsFromTheRight) {
    // The language is set before the road opens, so the row is filled with Farsi already chosen.
    Services::LocalizationManager::Instance()->SetLanguage(Services::LocalizedLanguage::Farsi);
    OpenRoad(60, {Milestone(50, Status::CanClaim, 10)});
    world.StepFrame();
    const ProgressionItem::Views& views = Item(0)->GetViews();
    // The bar and the milestone's trophies on the right, the claim on the left.
    EXPECT_GT(views.BarFill->GetNode()->Parent()->Rect().AnchoredPosition.x, 0);
    EXPECT_GT(views.RequiredTrophyLabel->GetNode()->Rect().AnchoredPosition.x, 0);
    EXPECT_LT(views.ClaimButton->Rect().AnchoredPosition.x, 0);
}

// With 120 trophies both 50 and 100 are claimable, yet only the lower one offers its button. The
// second gets its button once the first has been claimed, so rewards are taken from the bottom up.
TEST_F(ProgressionTest, OnlyTheLowestClaimableMilestoneShowsItsButton) {
    OpenRoad(120, {Milestone(50, Status::CanClaim, 10), Milestone(100, Status::CanClaim, 20), Milestone(150, Status::CantClaim, 30)});
    EXPECT_TRUE(ClaimShown(Item(0)));
    EXPECT_FALSE(ClaimShown(Item(1)));
    EXPECT_TRUE(Item(2)->GetViews().Lock->ActiveSelf());

    ASSERT_TRUE(Press(Item(0)->GetViews().ClaimButton));
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"ClaimProgressionRewardRequest"});
    EXPECT_EQ(env.sender.Request<Models::ClaimProgressionRewardRequest>(0)->RewardIndex, 0);
    // The row and its neighbour change on the server's reply, so the checks that follow need this
    // answer first.
    env.sender.Answer(0, Models::ClaimProgressionRewardResponse{});
    EXPECT_TRUE(Item(0)->GetViews().AlreadyClaimed->ActiveSelf());
    EXPECT_FALSE(ClaimShown(Item(0)));
    EXPECT_TRUE(ClaimShown(Item(1)));
    // The list is static on the popup, and a claim must update it as well as the row on screen.
    EXPECT_EQ(ProgressionPopup::ProgressionRewards[0].PlayerProgressionRewardStatus, Status::Claimed);
}

// The header gets the new total, 100 stored coins + 40 from the milestone = 140, followed by the
// 60 trophies. Only the last call is compared, because opening the road has already logged one.
TEST_F(ProgressionTest, ACoinClaimCreditsTheHeaderAndOpensNoPopup) {
    OpenRoad(60, {Milestone(50, Status::CanClaim, 40)});
    Item(0)->OnClaimButtonClick();
    env.sender.Answer(0, Models::ClaimProgressionRewardResponse{});
    EXPECT_EQ(shell->calls.back(), "header 140 60");
    EXPECT_FALSE(reward->IsActive());
}

// The milestone gives no coins and two of booster 3. The row shows the bare count "2", while the
// popup writes it as "2x".
TEST_F(ProgressionTest, ABoosterClaimReachesTheStockOnlyThroughTheRewardPopup) {
    OpenRoad(60, {Milestone(50, Status::CanClaim, 0, 3, 2)});
    EXPECT_EQ(Item(0)->GetViews().Reward.Count->Text(), "2");
    EXPECT_EQ(Item(0)->GetViews().Reward.Booster.Picture->SpriteName(), "booster_3");
    Item(0)->OnClaimButtonClick();
    env.sender.Answer(0, Models::ClaimProgressionRewardResponse{});
    ASSERT_TRUE(reward->IsActive());
    // Entry 0 of the popup belongs to coins and boosters start at entry 1, so a reward without
    // coins leaves entry 0 hidden instead of moving the booster up.
    EXPECT_FALSE(reward->Items()[0]->IsShown()) << "no coin entry for a booster milestone";
    EXPECT_EQ(reward->Items()[1]->GetViews().Count->Text(), "2x");
    // The server has already replied here, but the stock is filled by the popup's own claim button
    // and must still hold nothing.
    EXPECT_FALSE(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters);

    reward->OnClaimButtonClick();
    // An assertion that stops the test, since the lines below read through this value.
    ASSERT_TRUE(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters);
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->front().BoosterID, 3);
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->front().RemainedAmount, 2);
}

TEST_F(ProgressionTest, AClaimIsReportedAsTheCoinsOrTheOneBoosterEntryItBrings) {
    struct Case {
        const char* Name;
        // Inside Case this name means the field. The initialisers of the table below stand outside
        // the struct, so there Milestone(...) still calls the helper function.
        Models::PlayerProgressionReward Milestone;
        const char* Event;
    };
    const Case cases[] = {
        {"coins", Milestone(50, Status::CanClaim, 40), "source Coin 40 Extra ProgressionRoad"},
        // One booster entry, whatever its count.
        {"boosters", Milestone(50, Status::CanClaim, 0, 3, 2), "source Booster 1 Extra ProgressionRoad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        effects->analytics.Clear();
        OpenRoad(60, {c.Milestone});
        Item(0)->OnClaimButtonClick();
        EXPECT_TRUE(effects->ResourceEvents().empty()) << "reported before the server's reply";
        // Both cases share one sender, so the reply goes to the newest request instead of a fixed
        // index.
        env.sender.Answer(env.sender.Count() - 1, Models::ClaimProgressionRewardResponse{});
        EXPECT_EQ(effects->ResourceEvents(), std::vector<std::string>{c.Event});
        // Only the booster case has the popup open. Claiming there moves the booster into the
        // stock, which must not add a second event.
        if (reward->IsActive())
            reward->OnClaimButtonClick();
        // Gives a late report a second to turn up before the full list is compared again.
        StepSeconds(1);
        EXPECT_EQ(effects->ResourceEvents(), std::vector<std::string>{c.Event}) << "the reward popup reports nothing more";
    }
}

TEST_F(ProgressionTest, ClosingTheRoadShowsTheAvatarAgain) {
    OpenRoad(0, {Milestone(50, Status::CantClaim, 10)});
    road->OnBackButtonClick();
    EXPECT_FALSE(road->IsActive());
    EXPECT_EQ(shell->calls, (std::vector<std::string>{"avatar off", "avatar on"}));
}

// The target is the first milestone still at CantClaim, or the last one when none is left. Unlike
// the road's bars, the summary's bar counts from zero: 120 of 150 is 0.8, where a bar starting at
// 50 would show 0.7. Past the end the text keeps the true count, "900/800", and the fill stops at
// 1.
TEST_F(ProgressionTest, TheLobbySummaryAimsAtTheNextMilestone) {
    struct Case {
        const char* Name;
        int Trophies;
        std::vector<Models::PlayerProgressionReward> Rewards;
        const char* Progress;
        float Fill;
        const char* Prize;
        bool Badge;
        bool CoinPrize;
    };
    const Case cases[] = {
        {"between", 120, {Milestone(50, Status::Claimed, 10), Milestone(150, Status::CantClaim, 70), Milestone(300, Status::CantClaim, 90)},
         "120/150", 0.8f, "70", false, true},
        {"claimable below", 120, {Milestone(50, Status::CanClaim, 10), Milestone(150, Status::CantClaim, 0, 4, 3)},
         "120/150", 0.8f, "3", true, false},
        {"beyond the road", 900, {Milestone(400, Status::Claimed, 10), Milestone(800, Status::Claimed, 20)},
         "900/800", 1.0f, "20", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Preferences::Shared().SetInt("Trophy", c.Trophies);
        // Only the form that takes the rewards is called. The summary must follow from that alone,
        // without the road being opened.
        road->Initialize(c.Rewards);
        // The bar takes a second to fill, so the wait runs slightly past it.
        StepSeconds(1.1);
        EXPECT_EQ(LobbyLabel("Lobby/Road/Progress")->Text(), c.Progress);
        EXPECT_NEAR(world.Root().Find("LobbyPage")->Find("Lobby/Road/Bar/Fill")->GetComponent<Engine::Image>()->FillAmount(), c.Fill, 1e-4);
        EXPECT_EQ(LobbyLabel("Lobby/Road/Prize")->Text(), c.Prize);
        // The shadow is a separate label that has to be given the same text as the prize.
        EXPECT_EQ(LobbyLabel("Lobby/Road/PrizeShadow")->Text(), c.Prize);
        EXPECT_EQ(world.Root().Find("LobbyPage")->Find(LobbyLayout::ClaimBadgeName)->ActiveSelf(), c.Badge);
        EXPECT_EQ(world.Root().Find("LobbyPage")->Find("Lobby/Road/CoinPrize")->ActiveSelf(), c.CoinPrize);
    }
}

// The first lobby's "settings" entry was cleared in SetUp, so the one found here comes from the
// second lobby starting.
TEST_F(ProgressionTest, TheLobbyAppliesTheSettingsAndOpensTheHelp) {
    Engine::Node* page = world.Root().CreateChild("SecondLobby");
    page->Rect() = Engine::RectTransform::Stretch();
    LobbyLayout::Build(page);
    world.StepFrame();
    EXPECT_EQ(shell->calls, std::vector<std::string>{"settings"});
    ASSERT_TRUE(Press(world.Root().Find("LobbyPage")->Find(LobbyLayout::HelpButtonName)));
    EXPECT_EQ(shell->calls.back(), "tutorial help 0");
}

} // namespace
} // namespace Quillmere::Menu::Testing
