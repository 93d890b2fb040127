// The road's milestones and the reward popup's entries in detail: a long road opens at its bottom, each
// milestone shows its own reward and sends its own index, the lobby summary follows the trophies the player
// holds now (trophies lost below a reached milestone), its bar fills over a second, and the reward popup
// shows only this reward's entries with the booster's pictures.

#include "tests/client/menu/progression/ProgressionFixture.h"

#include "client/menu/progression/RewardPopupItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu::Testing {
namespace {

// Adds a booster catalogue to the shared fixture, so that frame pictures, which depend on a
// booster's rarity, can be checked. The shell's log is not cleared here.
class RoadItemsAndRewardEntriesTest : public ProgressionFixture {
public:
    Engine::Node* Lobby(const char* path) { return world.Root().Find("LobbyPage")->Find(path); }
    std::string LobbyText(const char* path) { return Lobby(path)->GetComponent<Engine::TextLabel>()->Text(); }

protected:
    // Stored before the first frame, so rows and popup entries filled later find booster 3's
    // rarity and show "frame_legendary".
    void BuildOwn() override {
        // Booster 3 is legendary in the player's catalogue.
        Models::MenuBooster three;
        three.Id = 3;
        three.Rarity = Models::Rarity::Legendary;
        Models::PlayerBoostersData data;
        data.MenuBoosters = {three};
        BoostersMenuManager::StorePlayerBoostersData(data);
    }
};

// Position 0 is the bottom of the list and 1 its top. Twenty milestones, from 50 to 1000 trophies,
// make the road long enough to scroll.
TEST_F(RoadItemsAndRewardEntriesTest, ALongRoadOpensAtItsBottomEveryTime) {
    std::vector<Models::PlayerProgressionReward> rewards;
    for (int i = 1; i <= 20; ++i)
        rewards.push_back(Milestone(50 * i, Status::CantClaim, 10));
    auto* list = popups->Find(ProgressionLayout::ListName)->GetComponent<Engine::ScrollView>();
    OpenRoad(0, rewards);
    world.StepFrame();
    list->SetVerticalNormalizedPosition(1); // the player scrolled up the road
    world.StepFrame();
    // Proves that the scroll took hold. Without it, a list that never moved would pass the final
    // check too.
    ASSERT_NEAR(list->VerticalNormalizedPosition(), 1.0f, 1e-3);
    road->OnBackButtonClick();
    // Reopens the road with the rewards it already has; the scroll position must be reset by this
    // call and not only by a new list.
    road->Initialize();
    world.StepFrame();
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 0.0f, 1e-3);
}

// The claimed milestone still counts in the numbering: the claimable one sends index 1, its place
// in the whole list, not 0 as the first that can be claimed.
TEST_F(RoadItemsAndRewardEntriesTest, EachMilestoneShowsItsRewardAndClaimsByItsOwnIndex) {
    OpenRoad(120, {Milestone(50, Status::Claimed, 10), Milestone(100, Status::CanClaim, 0, 3, 2),
                   Milestone(150, Status::CantClaim, 45)});
    const RewardRow& coin = Item(2)->GetViews().Reward;
    EXPECT_TRUE(coin.CoinPicture->ActiveSelf());
    EXPECT_FALSE(coin.Booster.Root->ActiveSelf());
    EXPECT_EQ(coin.Count->Text(), "45");
    const RewardRow& booster = Item(1)->GetViews().Reward;
    EXPECT_FALSE(booster.CoinPicture->ActiveSelf());
    EXPECT_TRUE(booster.Booster.Root->ActiveSelf());
    EXPECT_EQ(booster.Booster.Frame->SpriteName(), "frame_legendary");

    ASSERT_TRUE(Press(Item(1)->GetViews().ClaimButton));
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"ClaimProgressionRewardRequest"});
    EXPECT_EQ(env.sender.Request<Models::ClaimProgressionRewardRequest>(0)->RewardIndex, 1);
}

// Status and trophies are weighed separately. The target skips 50, although 40 is below it,
// because that milestone is no longer CantClaim, while the badge needs the trophies as well as the
// CanClaim status and so stays off.
TEST_F(RoadItemsAndRewardEntriesTest, TheLobbySummaryFollowsTrophiesLostBelowAReachedMilestone) {
    // The 50 milestone was reached and is claimable, but the player holds 40 trophies now.
    Engine::Preferences::Shared().SetInt("Trophy", 40);
    road->Initialize({Milestone(50, Status::CanClaim, 10), Milestone(100, Status::CantClaim, 0, 3, 4)});
    StepSeconds(1.1);
    EXPECT_EQ(LobbyText("Lobby/Road/Progress"), "40/100");
    EXPECT_FALSE(Lobby(LobbyLayout::ClaimBadgeName)->ActiveSelf()) << "no badge below the milestone's trophies";
    EXPECT_EQ(Lobby("Lobby/Road/BoosterPrize/Picture")->GetComponent<Engine::Image>()->SpriteName(), "booster_3");
}

TEST_F(RoadItemsAndRewardEntriesTest, TheLobbyBarFillsOverOneSecond) {
    Engine::Preferences::Shared().SetInt("Trophy", 80);
    road->Initialize({Milestone(100, Status::CantClaim, 10)});
    auto* fill = Lobby("Lobby/Road/Bar/Fill")->GetComponent<Engine::Image>();
    StepSeconds(0.5);
    EXPECT_GT(fill->FillAmount(), 0.0f);
    // The full value is 80 / 100 = 0.8, so a bar that jumped there at once would break this bound.
    // The exact curve is left open.
    EXPECT_LT(fill->FillAmount(), 0.75f) << "still filling half-way through the second";
    StepSeconds(0.6);
    EXPECT_NEAR(fill->FillAmount(), 0.8f, 1e-4);
}

// The first argument is the coins and each pair is a booster id with its count. Coins take entry 0
// and boosters follow in order, so 20 coins with two boosters fill entries 0 to 2.
TEST_F(RoadItemsAndRewardEntriesTest, TheRewardPopupShowsOnlyThisRewardsEntriesWithTheBoostersPictures) {
    reward->Initialize(20, {{3, 2}, {1, 4}}, nullptr);
    ASSERT_GE(reward->Items().size(), 3u);
    const RewardRow& three = reward->Items()[1]->GetViews();
    EXPECT_EQ(three.Booster.Picture->SpriteName(), "booster_3");
    EXPECT_EQ(three.Booster.Frame->SpriteName(), "frame_legendary");
    EXPECT_TRUE(reward->Items()[2]->IsShown());

    // The same popup is filled again without being rebuilt, so entries 0 and 2 are still showing
    // the previous reward and have to be switched off.
    reward->Initialize(0, {{3, 1}}, nullptr);
    EXPECT_FALSE(reward->Items()[0]->IsShown());
    EXPECT_TRUE(reward->Items()[1]->IsShown());
    EXPECT_FALSE(reward->Items()[2]->IsShown()) << "the entries of an earlier reward are hidden";

    reward->Initialize(0, {{3, 1}, {1, 0}}, nullptr);
    EXPECT_FALSE(reward->Items()[2]->IsShown()) << "a booster entry with no count stays hidden";
}

// Rows are kept and reused between openings. After a road of three, a road of two still has three
// items with the last one inactive, so the size of Items() is not the number of milestones.
TEST_F(RoadItemsAndRewardEntriesTest, AShorterRoadHidesTheMilestonesItNoLongerHolds) {
    OpenRoad(0, {Milestone(50, Status::CantClaim, 10), Milestone(100, Status::CantClaim, 20),
                 Milestone(150, Status::CantClaim, 30)});
    road->OnBackButtonClick();
    OpenRoad(0, {Milestone(50, Status::CantClaim, 10), Milestone(100, Status::CantClaim, 20)});
    ASSERT_EQ(road->Items().size(), 3u);
    EXPECT_TRUE(Item(1)->GetNode()->ActiveSelf());
    EXPECT_FALSE(Item(2)->GetNode()->ActiveSelf());
}

} // namespace
} // namespace Quillmere::Menu::Testing
