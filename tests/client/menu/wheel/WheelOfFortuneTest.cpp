// The wheel of fortune: the section's countdown and readiness, the slots drawn from the rewards, the spin
// request and its clip, the reward popup and its claim, and the back key while the wheel turns.

#include "tests/client/menu/MenuFixture.h"
#include "tests/client/menu/MenuSideEffects.h"

#include "client/account/time/Timer.h"
#include "client/menu/progression/ProgressionLayout.h"
#include "client/menu/progression/RewardPopup.h"
#include "client/menu/progression/RewardPopupItem.h"
#include "client/menu/wheel/ShopWheelOfFortuneSectionManager.h"
#include "client/menu/wheel/WheelOfFortuneItem.h"
#include "client/menu/wheel/WheelOfFortuneLayout.h"
#include "client/menu/wheel/WheelOfFortunePopup.h"
#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Quillmere::Menu::Testing {
namespace {

// Takes the wheel from its config to the claimed reward. Configure gives the section the rewards
// and the next spin time, the section's button opens the popup once the time has passed, and the
// spin button sends a request that the test answers through env.sender. The reply starts the clip
// of the winning slot; when it stops, about 4.5 seconds later, the reward popup opens, and its
// claim credits the player and updates the header. The world's clock starts at 14:05:10 on
// 2024-05-01, so the times passed to Configure are read against that.
Models::WheelOfFortuneReward Coins(int coin) {
    Models::WheelOfFortuneReward reward;
    reward.Coin = coin;
    return reward;
}

Models::WheelOfFortuneReward Bundle(Models::BundleBoosterType type, int count, int boosterId = 0) {
    Models::WheelOfFortuneReward reward;
    Models::BundleBooster bundle;
    bundle.BoosterCount = count;
    bundle.BundleBoosterType = type;
    if (boosterId)
        bundle.BoostersChances = std::vector<Models::BundleBoosterChance>{{boosterId}};
    reward.BundleBooster = bundle;
    return reward;
}

class WheelTest : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        // The claims are checked against these amounts: a win of 50 coins must reach the header as
        // 150, with the trophies still 5.
        Engine::Preferences::Shared().SetInt("Coin", 100);
        Engine::Preferences::Shared().SetInt("Trophy", 5);
        Engine::Node* page = world.Root().CreateChild("Page0");
        page->Rect() = Engine::RectTransform::Stretch();
        section = WheelOfFortuneLayout::Build(page, popups);
        reward = ProgressionLayout::BuildRewardPopup(popups);
        popup = popups->Find("WheelOfFortune")->GetComponent<WheelOfFortunePopup>();
        animator = popups->Find(WheelOfFortuneLayout::WheelName)->GetComponent<Engine::Animator>();
        // Booster 5 is legendary in the player's catalogue.
        Models::MenuBooster five;
        five.Id = 5;
        five.Rarity = Models::Rarity::Legendary;
        Models::PlayerBoostersData data;
        data.MenuBoosters = {five};
        // The catalogue is static state and is stored before any slot is drawn, because the frame
        // of a booster slot comes from the rarity found here.
        BoostersMenuManager::StorePlayerBoostersData(data);
        effects = std::make_unique<MenuSideEffects>(world.Root());
        world.StepFrame();
        Engine::AudioSystem::Shared().Headless()->Clear(); // the screen's own music as it starts
    }

    // Sets eight rewards, in slots 0 to 7: 50 coins, three of booster 5, two gold bundles, then
    // coins of 10, 20, 30, 40 and 60. The config goes in before the timer is started, since the
    // timer counts to the time the config holds.
    void Configure(const char* nextSpin) {
        Models::PlayerWheelOfFortuneConfig config;
        config.NextSpinDateTimeString = nextSpin;
        config.WheelOfFortuneRewards = std::vector<Models::WheelOfFortuneReward>{
            Coins(50), Bundle(Models::BundleBoosterType::Specific, 3, 5), Bundle(Models::BundleBoosterType::RandomGold, 2),
            Coins(10), Coins(20), Coins(30), Coins(40), Coins(60)};
        section->SetWheelOfFortuneConfig(config);
        section->InitializeTimer();
    }

    // Indexes count from 0 but the nodes from 1, so index 0 is Slot1.
    const RewardRow& Slot(int index) const {
        return popups->Find("WheelOfFortune/Popup/Window/Wheel/Slot" + std::to_string(index + 1))
            ->GetComponent<WheelOfFortuneItem>()->GetViews();
    }
    Services::Localize* SectionLabel() {
        return world.Root().Find("Page0")->Find(WheelOfFortuneLayout::SectionLabelName)->GetComponent<Services::Localize>();
    }

    // An open wheel spun and answered with slot `index`.
    void SpinTo(int index, std::vector<Models::BoosterResourceInfo> boosters) {
        // 14:00:00 lies five minutes and ten seconds in the past, so one frame makes the spin
        // ready and the button opens the popup.
        Configure("2024,5,1,14,0,0");
        world.StepFrame();
        section->OnWheelOfFurtuneButtonInShopClick();
        popup->OnSpinButtonClick();
        Models::SpinWheelOfFortuneResponse res;
        res.RewardIndex = index;
        res.BoostersInfo = std::move(boosters);
        res.NextSpinDateTimeString = "2024,5,2,14,0,0";
        // Answers the first request in the sender, so a test that spins again must empty the
        // sender first or the old request would be answered.
        env.sender.Answer(0, res);
    }

    ShopWheelOfFortuneSectionManager* section = nullptr;
    WheelOfFortunePopup* popup = nullptr;
    RewardPopup* reward = nullptr;
    Engine::Animator* animator = nullptr;
    std::unique_ptr<MenuSideEffects> effects;
};

TEST_F(WheelTest, TheSectionCountsDownThenOffersTheSpin) {
    Configure("2024,5,1,14,5,13");
    world.StepFrame();
    EXPECT_FALSE(section->IsSpinReady());
    EXPECT_EQ(SectionLabel()->Key(), "wheel_of_fortune_timer");
    // The target is three seconds ahead. Only the text up to the last digit is compared, because
    // the frame already stepped has used part of a second.
    EXPECT_EQ(SectionLabel()->Label()->Text().rfind("Next spin in 00:00:0", 0), 0u) << SectionLabel()->Label()->Text();
    section->OnWheelOfFurtuneButtonInShopClick();
    EXPECT_FALSE(popup->IsActive()) << "the button does nothing before the spin is ready";
    StepSeconds(3.5);
    EXPECT_TRUE(section->IsSpinReady());
    EXPECT_EQ(SectionLabel()->Key(), "wheel_of_fortune_available");
    section->OnWheelOfFurtuneButtonInShopClick();
    EXPECT_TRUE(popup->IsActive());
}

TEST_F(WheelTest, SlotsShowCoinsSpecificBoostersAndBundles) {
    Configure("2024,5,1,14,0,0");
    world.StepFrame();
    section->OnWheelOfFurtuneButtonInShopClick();
    EXPECT_TRUE(Slot(0).CoinPicture->ActiveSelf());
    EXPECT_FALSE(Slot(0).Booster.Root->ActiveSelf());
    EXPECT_EQ(Slot(0).Count->Text(), "50");

    EXPECT_FALSE(Slot(1).CoinPicture->ActiveSelf());
    EXPECT_EQ(Slot(1).Booster.Picture->SpriteName(), "booster_5");
    EXPECT_EQ(Slot(1).Booster.Frame->SpriteName(), "frame_legendary");
    EXPECT_EQ(Slot(1).Count->Text(), "3x");

    // A random bundle names no booster, so there is no rarity to look up and the frame is the
    // common one.
    EXPECT_EQ(Slot(2).Booster.Picture->SpriteName(), "bundle_gold");
    EXPECT_EQ(Slot(2).Booster.Frame->SpriteName(), "frame_common");
    EXPECT_EQ(Slot(2).Count->Text(), "2x");
}

TEST_F(WheelTest, TheSpinPlaysTheWinningSlotsClipAndOpensTheReward) {
    struct Case {
        int Index;
        const char* Clip;
    };
    // The first and the last slot are tried because clips are named from 1: index 0 plays clip 1
    // and index 7 plays clip 8.
    for (const Case c : {Case{0, "1"}, Case{7, "8"}}) {
        SCOPED_TRACE(c.Clip);
        SpinTo(c.Index, {});
        EXPECT_EQ(animator->CurrentStateName(), c.Clip);
        EXPECT_TRUE(popup->IsSpinning());
        EXPECT_FALSE(section->IsSpinReady()) << "the section waits again as soon as the reply comes";
        // 4.4 and then 0.2 seconds bracket the end of the clip, so the reward may open neither
        // early nor more than a moment late.
        StepSeconds(4.4);
        EXPECT_FALSE(reward->IsActive());
        StepSeconds(0.2);
        EXPECT_FALSE(popup->IsSpinning());
        ASSERT_TRUE(reward->IsActive());
        EXPECT_FALSE(animator->Enabled()) << "the wheel rests where its clip stopped";
        reward->OnClaimButtonClick();
        StepSeconds(1);
        EXPECT_FALSE(popup->IsActive()) << "claiming closes the wheel";
        env.sender = {};
    }
}

// The wheel runs out its spin: it has covered most of its turns by the half-way mark, still creeps on a
// second and a half before the end, and comes to rest exactly on the winning slot.
TEST_F(WheelTest, TheSpinRunsOutSmoothlyAndRestsOnTheWinningSlot) {
    const int slot = 3;
    // The clip ends after the full turns plus the slot's own angle; with eight slots, index 3 adds
    // 3 * 45 = 135 degrees.
    const float rest = WheelOfFortuneLayout::FullTurns * 360.0f + slot * 360.0f / WheelOfFortuneLayout::SlotCount;
    Engine::Node* wheel = animator->GetNode();
    SpinTo(slot, {});
    // The wheel's angle at every frame of the spin, from the frame the clip starts.
    std::vector<float> angles;
    for (int frame = 0; frame < 60; ++frame) {
        world.StepFrame();
        // Collecting begins with the first frame in which the winning clip is current, and goes on
        // from there whatever state follows, so the index into the list is time since the clip
        // began.
        if (animator->CurrentStateName() == std::to_string(slot + 1) || !angles.empty())
            angles.push_back(wheel->Rotation().z);
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // fall to the frame before; at throws if the list is shorter than the time asked for.
    const auto at = [&](double seconds) { return angles.at(static_cast<std::size_t>(seconds / FrameDelta + 0.5)); };
    ASSERT_GT(angles.size(), 50u);
    EXPECT_LT(*std::min_element(angles.begin(), angles.begin() + 5), 0.0f) << "a pull back before the spin";
    EXPECT_GT(at(2.25), rest * 0.8f);
    EXPECT_LT(at(3.0), rest);
    EXPECT_GT(at(3.5), at(3.0)) << "still turning";
    EXPECT_FLOAT_EQ(angles.back(), rest);
}

TEST_F(WheelTest, TheBackKeyCannotCloseASpinningWheel) {
    SpinTo(1, {});
    backButtons->OnBackButtonPress();
    // One second is long enough for a closing popup to be gone, as the claim tests rely on, so a
    // popup still active was not closed.
    StepSeconds(1);
    EXPECT_TRUE(popup->IsActive());
    StepSeconds(4);
    reward->OnBackButtonClick();
    StepSeconds(1);
    EXPECT_TRUE(reward->IsActive()) << "the back key never dismisses a reward";
}

TEST_F(WheelTest, ASpinWithoutReplyGivesTheWheelBackAfterItsTimeout) {
    Configure("2024,5,1,14,0,0");
    world.StepFrame();
    section->OnWheelOfFurtuneButtonInShopClick();
    popup->OnSpinButtonClick();
    // Stops half a second short of the timeout, and the next step goes half a second past it.
    StepSeconds(WheelOfFortunePopup::SpinReplyTimeoutSeconds - 0.5);
    EXPECT_TRUE(popup->IsSpinning());
    StepSeconds(1);
    EXPECT_FALSE(popup->IsSpinning());
    // The popup closes on the back key again, which shows that the lock of the spin was released
    // too.
    popup->OnBackButtonClick();
    StepSeconds(1);
    EXPECT_FALSE(popup->IsActive());
}

TEST_F(WheelTest, NoNextSpinTimeOffersNoSpin) {
    // An empty config has no next spin time, and that must not be taken for a time already passed.
    section->SetWheelOfFortuneConfig(Models::PlayerWheelOfFortuneConfig{});
    section->InitializeTimer();
    StepSeconds(2);
    EXPECT_FALSE(section->IsSpinReady());
}

TEST_F(WheelTest, TheClaimCreditsTheSlotsCoinsAndTheServersBoosters) {
    SpinTo(1, {{5, 3}});
    StepSeconds(4.6);
    const std::vector<RewardPopupItem*>& items = reward->Items();
    // Item 0 is the coin entry and the boosters follow from item 1, so a win of boosters alone
    // needs two items.
    ASSERT_GE(items.size(), 2u);
    EXPECT_FALSE(items[0]->IsShown()) << "slot 1 carries no coins";
    EXPECT_TRUE(items[1]->IsShown());
    EXPECT_EQ(items[1]->GetViews().Count->Text(), "3x");
    EXPECT_TRUE(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters.value_or(
                    std::vector<Models::UnlockedMenuBoosterData>{}).empty()) << "nothing before the claim";

    reward->OnClaimButtonClick();
    reward->OnClaimButtonClick(); // a second press while it closes
    // Still one entry of 3 after two presses; a second credit would add an entry or raise the
    // amount to 6.
    ASSERT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->size(), 1u);
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->front().RemainedAmount, 3);
    // The header is told once, with the coins unchanged at 100, as the slot held none.
    EXPECT_EQ(shell->calls, std::vector<std::string>{"header 100 5"});
}

TEST_F(WheelTest, OnlyANextSpinAheadSchedulesTheWheelReminder) {
    Configure("2024,5,1,14,0,0");
    world.StepFrame();
    EXPECT_EQ(effects->Scheduled(31), nullptr) << "a spin ready now needs no reminder";
    EXPECT_EQ(effects->notifications.ScheduleCalls(), 0);

    // Two hours after the start, which is 7,200,000 milliseconds; the tolerance of one second
    // covers the frame stepped before.
    Configure("2024,5,1,16,5,10");
    const Platform::LocalNotification* reminder = effects->Scheduled(31);
    ASSERT_NE(reminder, nullptr);
    EXPECT_NEAR(static_cast<double>(reminder->Delay.count()), 2 * 3600 * 1000, 1000) << "shown when the spin is due";
    EXPECT_EQ(reminder->Title, Services::LocalizationManager::GetLocalizedValue("gamename"));
    EXPECT_EQ(reminder->Text, Services::LocalizationManager::GetLocalizedValue("localnotif_wheel"));
    EXPECT_EQ(effects->notifications.ScheduleCalls(), 1);
}

TEST_F(WheelTest, ASpinsReplySchedulesTheReminderOfTheNextSpin) {
    SpinTo(0, {});
    const Platform::LocalNotification* reminder = effects->Scheduled(31);
    ASSERT_NE(reminder, nullptr);
    // The reply's next spin, 2024-05-02 14:00:00, lies 23 h 54 min 50 s after the test's start.
    EXPECT_NEAR(static_cast<double>(reminder->Delay.count()), (23 * 3600 + 54 * 60 + 50) * 1000.0, 1000);
}

TEST_F(WheelTest, TheSpinPlaysTheWheelSoundOnceItsReplyComes) {
    Configure("2024,5,1,14,0,0");
    world.StepFrame();
    section->OnWheelOfFurtuneButtonInShopClick();
    popup->OnSpinButtonClick();
    world.StepFrame();
    EXPECT_EQ(MenuSideEffects::Played("wheel"), 0) << "the wheel turns only with the server's answer";
    Models::SpinWheelOfFortuneResponse res;
    res.RewardIndex = 2;
    res.NextSpinDateTimeString = "2024,5,2,14,0,0";
    env.sender.Answer(0, res);
    world.StepFrame();
    ASSERT_EQ(MenuSideEffects::Played("wheel"), 1);
    EXPECT_TRUE(MenuSideEffects::Voices("wheel")[0].OneShot);
    StepSeconds(5);
    EXPECT_EQ(MenuSideEffects::Played("wheel"), 1);
}

TEST_F(WheelTest, TheRewardOfASpinIsReportedAsItsCoinsAndBoosterEntries) {
    struct Case {
        const char* Name;
        int Index;
        std::vector<Models::BoosterResourceInfo> Boosters;
        std::vector<std::string> Events;
    };
    const Case cases[] = {
        {"coins", 0, {}, {"source Coin 50 Extra WheelOfFortune"}},
        // The count is the number of booster entries granted, not the boosters in them.
        {"boosters", 1, {{5, 3}}, {"source Booster 1 Extra WheelOfFortune"}},
        {"two booster entries", 2, {{5, 1}, {2, 1}}, {"source Booster 2 Extra WheelOfFortune"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        effects->analytics.Clear();
        SpinTo(c.Index, c.Boosters);
        // The result is known when the reply comes, but it is reported only as the wheel stops,
        // between 4.4 and 4.6 seconds.
        StepSeconds(4.4);
        EXPECT_TRUE(effects->ResourceEvents().empty()) << "reported before the wheel stopped";
        StepSeconds(0.2);
        EXPECT_EQ(effects->ResourceEvents(), c.Events);
        reward->OnClaimButtonClick();
        StepSeconds(1);
        EXPECT_EQ(effects->ResourceEvents(), c.Events) << "the claim reports nothing more";
        env.sender = {};
    }
}

TEST_F(WheelTest, ACoinSlotShowsOnlyTheCoinEntry) {
    SpinTo(0, {});
    StepSeconds(4.6);
    EXPECT_TRUE(reward->Items()[0]->IsShown());
    EXPECT_EQ(reward->Items()[0]->GetViews().Count->Text(), "50");
    for (std::size_t i = 1; i < reward->Items().size(); ++i)
        EXPECT_FALSE(reward->Items()[i]->IsShown());
    reward->OnClaimButtonClick();
    EXPECT_EQ(shell->calls, std::vector<std::string>{"header 150 5"});
}

TEST_F(WheelTest, ASecondPressOfTheSpinButtonSendsNoSecondSpin) {
    Configure("2024,5,1,14,0,0");
    world.StepFrame();
    section->OnWheelOfFurtuneButtonInShopClick();
    popup->OnSpinButtonClick();
    // No reply has come yet, so the first spin is still open and the second press must send
    // nothing.
    popup->OnSpinButtonClick();
    EXPECT_EQ(env.sender.TypeNames(), std::vector<std::string>{"SpinWheelOfFortuneRequest"});
}

} // namespace
} // namespace Quillmere::Menu::Testing
