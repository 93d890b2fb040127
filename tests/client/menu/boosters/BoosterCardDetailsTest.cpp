// The booster cards beyond their stock: the dice and rarity pictures, the batch and trophy tags a booster's
// properties switch off, one selected card at a time, play with stock, a purchase that ends a running free
// countdown, a reopened screen that shows the coins and closes its sub-popups, and the batch popup. Then
// the advert popup: its labels, the advert button that works only while an advert may be watched, the
// countdown that redraws it, its buy button, the request it sends, and the daily reset that redraws it with
// the new count.

#include "tests/client/menu/boosters/BoostersFixture.h"

#include "client/account/time/Timer.h"
#include "client/menu/boosters/BuyBoosterBatchPopup.h"
#include "client/menu/boosters/GetBoosterFromAdPopup.h"
#include "client/services/localization/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace Quillmere::Menu::Testing {
namespace {

// Checks the finer details of the cards and popups by driving the real screen in a headless world.
// A test opens the screen on made-up player data, presses card nodes or calls a popup's click
// handler, then reads the views, the requests held by env.sender and the preferences. The test
// gives the server's reply itself, by request index, so the state before and after a reply can be
// told apart. Dates are chosen against a clock that starts at 14:05:10 on 1 May 2024, and the
// tests step time past them.
class BoosterCardDetailsTest : public BoostersFixture {
public:
    GetBoosterFromAdPopup* AdPopup() const { return manager->GetViews().AdPopup; }
};

TEST_F(BoosterCardDetailsTest, TheCardShowsItsDiceAndRarityAndOnlyTheTagsItsPropertiesAllow) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = {Catalogued(1, Models::Rarity::Legendary, false, true, false, 5),
                         Catalogued(2, Models::Rarity::Common, true, false, false, 2)};
    // Booster 2 has no stock entry, so its card is drawn locked, the state in which a trophy tag
    // would show. That leaves byTrophy = false as the reason the tag is missing. Card 0 is
    // unlocked, so only canBuyInBatch = false hides its batch button.
    data.UnlockedBoosters = {Models::UnlockedMenuBoosterData{1, 2, std::nullopt}};
    Open(data);

    const Booster::Views& held = Card(0)->GetViews();
    EXPECT_EQ(held.DicePicture->SpriteName(), "die_5") << "dice number k shows the k-th face";
    EXPECT_EQ(held.Picture.Frame->SpriteName(), "frame_legendary");
    EXPECT_FALSE(Shown(held.BatchButton)) << "a booster that cannot be bought in a batch has no batch button";

    const Booster::Views& locked = Card(1)->GetViews();
    EXPECT_EQ(locked.Picture.Frame->SpriteName(), "frame_common");
    EXPECT_FALSE(Shown(locked.UnlockTag)) << "no trophy tag for a booster that trophies do not unlock";
}

// Both boosters are in stock, so both cards can be selected. Pressing the second must undo the
// whole selection of the first: its flag, its Play button and its size.
TEST_F(BoosterCardDetailsTest, SelectingAnotherCardUnselectsTheFirst) {
    Models::PlayerBoostersData data;
    data.MenuBoosters = {Catalogued(1, Models::Rarity::Gold, true, true, false, 3),
                         Catalogued(2, Models::Rarity::Gold, true, true, false, 3)};
    data.UnlockedBoosters = {Models::UnlockedMenuBoosterData{1, 1, std::nullopt},
                             Models::UnlockedMenuBoosterData{2, 1, std::nullopt}};
    Open(data);
    ASSERT_TRUE(Press(Card(0)->GetViews().Root));
    // The size change is animated. Waiting lets the first card reach full size, so the second wait
    // checks the way back from 1.2 to 1.0.
    StepSeconds(0.3);
    ASSERT_TRUE(Press(Card(1)->GetViews().Root));
    StepSeconds(0.3);
    EXPECT_FALSE(Card(0)->IsSelected());
    EXPECT_FALSE(Shown(Card(0)->GetViews().PlayButton));
    EXPECT_FLOAT_EQ(Card(0)->GetViews().Root->Scale().x, 1.0f);
    EXPECT_TRUE(Card(1)->IsSelected());
    EXPECT_FLOAT_EQ(Card(1)->GetViews().Root->Scale().x, 1.2f);
}

TEST_F(BoosterCardDetailsTest, PlayWithStockGoesStraightToMatchmaking) {
    OpenOne(2, false);
    ASSERT_TRUE(Press(Card(0)->GetViews().Root));
    ASSERT_TRUE(Press(Card(0)->GetViews().PlayButton));
    EXPECT_FALSE(manager->IsActive());
    // The match request goes out about three seconds after Play, so the step ends just past that
    // moment.
    StepSeconds(3.1);
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"FindMatchRequest"}) << "nothing is bought";
    EXPECT_EQ(env.sender.Request<Models::FindMatchRequest>(0)->BoosterID, 1);
}

TEST_F(BoosterCardDetailsTest, ABoosterGainedEndsTheFreeCountdownAndRedrawsTheStock) {
    // The free booster is due at 14:05:40, 30 seconds after the clock's start, so its countdown is
    // still running when the batch is bought.
    OpenOne(2, false, 3, "2024,5,1,14,5,40");
    ASSERT_TRUE(Press(Card(0)->GetViews().BatchButton));
    manager->GetViews().BatchPopup->OnBuyButtonClick();
    // The stock changes with the accepted reply: 2 held plus a batch of 5 gives 7. The same reply
    // must stop the countdown.
    env.sender.Answer(0, Models::BuyBoosterBatchResponse{});
    EXPECT_EQ(Card(0)->GetViews().StockLabel->Text(), "7");
    EXPECT_FALSE(Card(0)->GetViews().FreeBoosterTimer->IsCounting());
    // 35 seconds go past the old due time. A countdown left running would add a
    // GetFreeBoosterRequest to the list.
    StepSeconds(35);
    EXPECT_EQ(env.sender.TypeNames(), std::vector<std::string>{"BuyBoosterBatchRequest"})
        << "the old free time no longer asks for a free booster";
}

TEST_F(BoosterCardDetailsTest, AReopenedScreenShowsTheCoinsAndClosesItsSubPopups) {
    OpenOne(2, false);
    ASSERT_TRUE(Press(Card(0)->GetViews().BatchButton));
    ASSERT_TRUE(manager->GetViews().BatchPopup->IsActive());
    // The screen is closed while the batch popup is still open, so the popup has to be shut by the
    // time the screen is open again.
    manager->OnBackButtonClick();
    // The coins change without a call to the screen, so the label can show 345 only if opening
    // reads the preference again.
    Engine::Preferences::Shared().SetInt("Coin", 345);
    manager->Open();
    world.StepFrame();
    EXPECT_EQ(manager->GetViews().CoinLabel->Text(), "345");
    EXPECT_FALSE(manager->GetViews().BatchPopup->IsActive());
}

TEST_F(BoosterCardDetailsTest, TheAdvertPopupShowsTheBoosterItsPriceAndTheAdvertsLeft) {
    // No stock, an advert option, three adverts left and no stored waiting time: an advert can be
    // watched at once, so there is nothing to count down to.
    OpenOne(0, true);
    manager->ShowGetBoosterFromAdPopup(Card(0));
    const GetBoosterFromAdPopup::Views& views = AdPopup()->GetViews();
    EXPECT_EQ(views.Picture.Picture->SpriteName(), "booster_1");
    EXPECT_EQ(views.Picture.Frame->SpriteName(), "frame_gold");
    EXPECT_EQ(views.PriceLabel->Text(), "30");
    EXPECT_EQ(views.RemainedAdLabel->Key(), "booster_remained_ad");
    EXPECT_EQ(views.RemainedAdLabel->Label()->Text(), "Videos left today: 3");
    EXPECT_TRUE(views.AdAvailableView->ActiveSelf());
    EXPECT_FALSE(views.NoAdView->ActiveSelf());
    EXPECT_TRUE(views.AdButton->Interactable());
    EXPECT_FALSE(views.AdTimer->IsCounting());
}

TEST_F(BoosterCardDetailsTest, TheAdvertButtonWorksOnlyOnceTheWaitIsOverAndTheCountdownRedrawsThePopup) {
    // Adverts must be running before the screen opens, because drawing a card with an advert
    // option and no stock starts loading one. SucceedLoad below completes that load.
    Services::AdNetworksInit::Initialize({Models::AdNetwork::Admob});
    Services::RewardedAdManager::Build(world.GetWorld());
    world.StepFrame();
    // Ten seconds after the clock's start, so the popup opens in its waiting state although
    // adverts are left and one is loaded.
    Engine::Preferences::Shared().SetString("next_available_booster_ad_after_interval", "2024,05,01,14,05,20");
    OpenOne(0, true);
    std::shared_ptr<Platform::FakeAdmobRewardedAd> advert = admob.SucceedLoad();
    ASSERT_TRUE(advert);
    manager->ShowGetBoosterFromAdPopup(Card(0));
    const GetBoosterFromAdPopup::Views& views = AdPopup()->GetViews();
    EXPECT_FALSE(views.AdButton->Interactable());
    EXPECT_FALSE(views.AdAvailableView->ActiveSelf());
    // The handler is called directly, past the disabled button, so its own check has to hold the
    // advert back.
    AdPopup()->OnAdButtonClick();
    EXPECT_EQ(advert->ShowCalls, 0) << "no advert before the stored moment";

    // Steps past the ten-second wait. The test does not initialize the popup again, so the changes
    // below must come from the end of the countdown.
    StepSeconds(10.5);
    EXPECT_TRUE(AdPopup()->IsAdAvailable()) << "the countdown's end redraws the popup";
    EXPECT_TRUE(views.AdButton->Interactable());
    EXPECT_TRUE(views.AdAvailableView->ActiveSelf());
    EXPECT_FALSE(views.AdTimer->IsCounting());
    AdPopup()->OnAdButtonClick();
    ASSERT_EQ(advert->ShowCalls, 1);
    advert->GrantReward();
    advert->Close();
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"GetBoosterFromAdRequest"});
    EXPECT_EQ(env.sender.Request<Models::GetBoosterFromAdRequest>(0)->BoosterID, 1);
    env.sender.Answer(0, Models::GetBoosterFromAdResponse{});
    StepSeconds(1.5);
    EXPECT_FALSE(AdPopup()->IsActive()) << "the popup closes after the advert's booster";
}

TEST_F(BoosterCardDetailsTest, TheAdvertPopupsBuyButtonBuysOneAndPlays) {
    OpenOne(0, true);
    manager->ShowGetBoosterFromAdPopup(Card(0));
    // The fixture's 200 coins cover the price of 30, so the purchase is sent even though this
    // booster could also come from an advert.
    AdPopup()->OnBuyButtonClick();
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"BuyOneBoosterRequest"});
    EXPECT_EQ(env.sender.Request<Models::BuyOneBoosterRequest>(0)->BoosterID, 1);
}

TEST_F(BoosterCardDetailsTest, TheDailyResetStoresTheNewResetTimeAndRedrawsTheCount) {
    OpenOne(0, true, 0);
    // Moves the reset to five seconds after the clock's start. The screen has already opened with
    // the old time, so Initialize runs again to start the wait from the changed static data.
    BoostersMenuManager::PlayerBoostersData.AdCountResetDateTimeString = "2024,5,1,14,5,15";
    manager->Initialize();
    manager->ShowGetBoosterFromAdPopup(Card(0));
    StepSeconds(6);
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"ResetBoosterFromAdRequest"});
    Models::ResetBoosterFromAdResponse reply;
    reply.RemainedAdCountForToday = 5;
    reply.AdCountResetDateTimeString = "2024,5,2,14,5,15";
    env.sender.Answer(0, reply);
    // Both the next reset time and the count are taken from the reply. The popup stays open
    // meanwhile, so its label has to go from 0 to 5 without being shown again.
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.AdCountResetDateTimeString, "2024,5,2,14,5,15");
    EXPECT_EQ(AdPopup()->GetViews().RemainedAdLabel->Label()->Text(), "Videos left today: 5");
}

TEST_F(BoosterCardDetailsTest, TheBatchPopupShowsTheBatchAndBuysItForThisBooster) {
    OpenOne(2, false);
    ASSERT_TRUE(Press(Card(0)->GetViews().BatchButton));
    BuyBoosterBatchPopup* batch = manager->GetViews().BatchPopup;
    // The popup's parts are looked up by node path, so a node renamed in the layout must be
    // renamed here too.
    Engine::Node* window = popups->Find(BoostersLayout::BatchPopupName)->Find("Window");
    EXPECT_EQ(window->Find("Picture/Frame/Picture")->GetComponent<Engine::Image>()->SpriteName(), "booster_1");
    EXPECT_EQ(window->Find("Picture/Frame")->GetComponent<Engine::Image>()->SpriteName(), "frame_gold");
    EXPECT_EQ(window->Find("Amount")->GetComponent<Engine::TextLabel>()->Text(), "x5");
    EXPECT_EQ(window->Find("Price/Amount")->GetComponent<Engine::TextLabel>()->Text(), "120");
    batch->OnBuyButtonClick();
    ASSERT_EQ(env.sender.TypeNames(), std::vector<std::string>{"BuyBoosterBatchRequest"});
    EXPECT_EQ(env.sender.Request<Models::BuyBoosterBatchRequest>(0)->BoosterID, 1);
    // The batch costs 120 of the 200 coins, which leaves 80 on the label.
    env.sender.Answer(0, Models::BuyBoosterBatchResponse{});
    EXPECT_EQ(manager->GetViews().CoinLabel->Text(), "80");
}

TEST_F(BoosterCardDetailsTest, ARewardWhileTheScreenIsClosedLeavesItClosed) {
    OpenOne(2, false);
    manager->OnBackButtonClick();
    // The reward is merged into static data, so it needs no open screen: 2 held plus 3 gained
    // gives 5.
    BoostersMenuManager::OnBoosterPurchased({{1, 3}});
    EXPECT_FALSE(manager->IsActive());
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->front().RemainedAmount, 5);
}

} // namespace
} // namespace Quillmere::Menu::Testing
