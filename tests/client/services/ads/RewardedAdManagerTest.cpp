// Advert mediation over the three networks' fakes: the placements in the server's order, fall-through to the
// next network and the no-advert dialog, preloading, Tapsell's three load attempts, rewards and closes, and
// the networks' start.

#include "client/ui/DialogPopupLayout.h"
#include "client/services/ads/AdNetworksInit.h"
#include "client/services/ads/AdiveryRewardedAdPlacement.h"
#include "client/services/ads/AdmobRewardedAdPlacement.h"
#include "client/services/ads/RewardedAdManager.h"
#include "client/services/ads/TapsellRewardedAdPlacement.h"
#include "client/services/ads/AdSettings.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/testing/HeadlessWorld.h"
#include "platform/Services.h"
#include "platform/ads/FakeAdiveryClient.h"
#include "platform/ads/FakeAdmobClient.h"
#include "platform/ads/FakeTapsellClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Services::Testing {
namespace {

using Models::AdNetwork;

// Drives the rewarded advert manager and its placements against fake clients of three advert
// networks, with the tests playing the networks' part. Start hands an order to AdNetworksInit,
// builds the manager from it and steps one frame, after which the placements exist. A test then
// requests or shows an advert and fires the fakes' load, reward and close events by hand. Outcomes
// are read from the reward counter, the fakes' records and the captured log. The network start-up
// state and the platform services are shared by the process, so both are reset around each test.
class AdvertTest : public ::testing::Test {
public:
    void SetUp() override {
        AdNetworksInit::ResetForTests();
        Platform::Services& services = Platform::Services::Current();
        services.Tapsell = &tapsell;
        services.Adivery = &adivery;
        services.Admob = &admob;
        Log::SetConsole(false);
        Log::EnableTrace(true);
        // Trace messages go to `traces` and all other levels to `lines`. NoAdDialogs searches the
        // first list and Logged the second, so a message looked for in the wrong list is not
        // found.
        sink = Log::AddSink([this](Log::Level level, std::string_view text) {
            (level == Log::Level::Trace ? traces : lines).emplace_back(text);
        });
        dialog = Ui::DialogPopupLayout::Build(&world.Root());
    }
    void TearDown() override {
        // The sink's lambda captures this fixture, so it has to be removed before the fixture is
        // destroyed, or later log output would write into dead vectors.
        Log::RemoveSink(sink);
        Log::EnableTrace(false);
        Log::SetConsole(true);
        Platform::Services::Reset();
        AdNetworksInit::ResetForTests();
    }

    // Initialize comes before Build because the placements follow the order stored there. The
    // frame stepped afterwards lets the manager start, and callers rely on that when they request
    // or show right away.
    RewardedAdManager* Start(std::vector<AdNetwork> order) {
        AdNetworksInit::Initialize(order);
        RewardedAdManager* manager = RewardedAdManager::Build(world.GetWorld());
        world.StepFrame();
        return manager;
    }
    std::vector<AdNetwork> Networks(const RewardedAdManager& manager) const {
        std::vector<AdNetwork> networks;
        for (const auto& placement : manager.Placements())
            networks.push_back(placement->AdNetwork());
        return networks;
    }
    int NoAdDialogs() const {
        return static_cast<int>(std::count(traces.begin(), traces.end(), "dialog dialog_popup_no_available_videoAd"));
    }
    // Compares whole lines, so the expected text has to match the complete message, not just a
    // part of it.
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

    Platform::FakeTapsellClient tapsell;
    Platform::FakeAdiveryClient adivery;
    Platform::FakeAdmobClient admob;
    Engine::Testing::HeadlessWorld world{0.1f};
    DialogPopupManager* dialog = nullptr;
    std::vector<std::string> lines, traces;
    int sink = 0;
    int rewards = 0;
};

TEST_F(AdvertTest, NetworksStartWhateverTheOrderAndOnlyOnce) {
    // The order is empty, yet all three networks are started: the order governs which placements
    // exist, not which networks are initialised.
    AdNetworksInit::Initialize({});
    EXPECT_EQ(tapsell.AppKey, AdSettings::Current().TapsellAppKey);
    EXPECT_EQ(tapsell.Consent, true);
    EXPECT_EQ(admob.RaiseOnMainThread, true);
    EXPECT_TRUE(admob.Initialized);
    EXPECT_EQ(adivery.AppId, AdSettings::Current().AdiveryAppId);
    EXPECT_TRUE(Logged("Tapsell Initialized Successfully."));
    // The recorded key is cleared so that a second start would show up by filling it again. The
    // second call still replaces the stored order, as the last check shows.
    tapsell.AppKey.reset();
    AdNetworksInit::Initialize({AdNetwork::Tapsell});
    EXPECT_FALSE(tapsell.AppKey) << "a second authentication does not start the networks again";
    EXPECT_EQ(AdNetworksInit::AdNetworksInOrder, std::vector<AdNetwork>{AdNetwork::Tapsell});
}

TEST_F(AdvertTest, PlacementsFollowTheServersOrder) {
    struct Case {
        std::vector<AdNetwork> Order;
        std::vector<AdNetwork> Placements;
    };
    const Case cases[] = {
        {{AdNetwork::Admob, AdNetwork::Tapsell}, {AdNetwork::Admob, AdNetwork::Tapsell}},
        {{AdNetwork::Tapsell, AdNetwork::Admob, AdNetwork::Adivery}, {AdNetwork::Tapsell, AdNetwork::Admob, AdNetwork::Adivery}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, and with it a new manager. The networks are not started
        // again between cases, but every Initialize call replaces the order that the next manager
        // is built from.
        Engine::Testing::HeadlessWorld own{0.1f};
        AdNetworksInit::Initialize(c.Order);
        RewardedAdManager* manager = RewardedAdManager::Build(own.GetWorld());
        own.StepFrame();
        EXPECT_EQ(Networks(*manager), c.Placements);
    }
    EXPECT_TRUE(Logged("Admob Booster"));
    // The per-case worlds are gone by now, so the fixture's own world is made the current one
    // again before the test ends.
    world.MakeCurrent();
}

TEST_F(AdvertTest, NothingLoadedFallsThroughToTheNoAdvertDialog) {
    RewardedAdManager* manager = Start({AdNetwork::Admob, AdNetwork::Tapsell});
    // Nothing was requested beforehand, so neither network has an advert ready. Admob is asked
    // first, then Tapsell, and one dialog appears at the end of the chain, not one for each
    // network.
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    EXPECT_TRUE(Logged("Booster Admob RewardedAd Show"));
    EXPECT_TRUE(Logged("Booster Tapsell RewardedAd Show"));
    EXPECT_FALSE(Logged("Booster Adivery RewardedAd Show")) << "a network outside the order is never asked";
    EXPECT_EQ(NoAdDialogs(), 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdvertTest, AnEmptyOrderShowsTheNoAdvertDialogAtOnce) {
    RewardedAdManager* manager = Start({});
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    EXPECT_EQ(NoAdDialogs(), 1);
}

TEST_F(AdvertTest, TheNextNetworkShowsWhenTheFirstHasNothing) {
    RewardedAdManager* manager = Start({AdNetwork::Admob, AdNetwork::Tapsell});
    // A single request preloads from both networks in the order, which is why Tapsell and Admob
    // each have something waiting to be answered below.
    manager->RequestRewardedAd(AdPlacement::Booster);
    ASSERT_TRUE(tapsell.SucceedRequest("response-1"));
    ASSERT_TRUE(admob.FailLoad("no fill"));
    EXPECT_TRUE(Logged("Booster Admob RewardedAd FailedToLoad: no fill"));
    // The loading indicator is switched on by hand, so that the check after the close can see it
    // being hidden.
    dialog->EnableLoadingUI();
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    ASSERT_EQ(tapsell.ShownResponseIds, std::vector<std::string>{"response-1"});
    // Admob's load failed, so the show moved on to Tapsell's "response-1". The events are fired in
    // the sequence open, reward, close, and the close also triggers the next preload.
    tapsell.Opened();
    tapsell.Rewarded();
    tapsell.Closed();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(NoAdDialogs(), 0);
    EXPECT_FALSE(dialog->IsLoadingShown()) << "the close hides the loading indicator";
    EXPECT_EQ(tapsell.WaitingRequests(), 1) << "the next advert is preloaded";
}

TEST_F(AdvertTest, TapsellTriesAFailingZoneThreeTimesUntilReset) {
    auto placement = std::make_shared<TapsellRewardedAdPlacement>(AdPlacement::Booster, "zone");
    placement->RequestRewardedAd();
    // Each failure makes the placement ask again, so the loop answers requests 1, 2 and 3. After
    // the third no request is waiting, FailRequest returns false and the loop ends. It relies on
    // the attempt limit to terminate.
    while (tapsell.FailRequest("no fill")) {
    }
    EXPECT_EQ(tapsell.RequestCount, 3);
    placement->RequestRewardedAd();
    EXPECT_EQ(tapsell.RequestCount, 3) << "no more attempts before a reset";
    EXPECT_TRUE(Logged("Booster Tapsell RewardedAd Error: zone error: no fill"));
    // Reset does more than clear the attempt count: it sends a request itself, which takes the
    // total from 3 to 4.
    placement->Reset();
    EXPECT_EQ(tapsell.RequestCount, 4);
}

TEST_F(AdvertTest, ASecondRequestWhileLoadedChangesNothing) {
    auto admobPlacement = std::make_shared<AdmobRewardedAdPlacement>(AdPlacement::Booster, "unit");
    admobPlacement->RequestRewardedAd();
    ASSERT_TRUE(admob.SucceedLoad());
    admobPlacement->RequestRewardedAd();
    EXPECT_EQ(admob.LoadedUnitIds.size(), 1u);

    auto tapsellPlacement = std::make_shared<TapsellRewardedAdPlacement>(AdPlacement::Booster, "zone");
    tapsellPlacement->RequestRewardedAd();
    tapsell.SucceedRequest("r");
    tapsellPlacement->RequestRewardedAd();
    EXPECT_EQ(tapsell.RequestCount, 1);

    // This advert has not been loaded when the second request comes, unlike the two above. The
    // repeat must still add neither a second preparation nor a second listener for the same
    // placement.
    auto adiveryPlacement = std::make_shared<AdiveryRewardedAdPlacement>(AdPlacement::Booster, "placement");
    adiveryPlacement->RequestRewardedAd();
    adiveryPlacement->RequestRewardedAd();
    EXPECT_EQ(adivery.Prepared.size(), 1u);
    EXPECT_EQ(adivery.ListenerCount("placement"), 1);
}

TEST_F(AdvertTest, AnAdvertClosedWithoutItsRewardOnlyCloses) {
    RewardedAdManager* manager = Start({AdNetwork::Adivery});
    manager->RequestRewardedAd(AdPlacement::Booster);
    const std::string id = AdSettings::Current().AdiveryBoosterPlacementId;
    adivery.Load(id);
    dialog->EnableLoadingUI();
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    ASSERT_EQ(adivery.Shown.size(), 1u);
    // Adivery reports the reward as a flag on the close event, not as an event of its own. With
    // false the indicator is hidden and the callback is not run.
    adivery.FireClosed(id, false);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(dialog->IsLoadingShown());
    EXPECT_TRUE(Logged("Booster Adivery RewardedAd Closed: " + id + " IsRewarded: False"));

    // The same placement is loaded and shown again, this time closed with the reward. The total of
    // 1 therefore comes from the second show alone.
    adivery.Load(id);
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    adivery.FireClosed(id, true);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdvertTest, AnAdmobAdvertThatFailsToShowGoesToTheNextNetwork) {
    RewardedAdManager* manager = Start({AdNetwork::Admob});
    manager->RequestRewardedAd(AdPlacement::Booster);
    std::shared_ptr<Platform::FakeAdmobRewardedAd> advert = admob.SucceedLoad();
    // The advert is loaded but refuses to be shown. Its Show is not called, and since Admob is the
    // sole network in the order, the chain ends at the dialog.
    advert->CanShow = false;
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    EXPECT_EQ(advert->ShowCalls, 0);
    EXPECT_EQ(NoAdDialogs(), 1);

    // The refused advert is kept by the placement: once it can be shown, the next show uses the
    // same object without another load. The callback of the first, failed show is not paid, so the
    // total stays at 1.
    advert->CanShow = true;
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    advert->GrantReward();
    advert->Close();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(admob.WaitingLoads(), 1) << "the next advert loads once one closes";
}

} // namespace
} // namespace Quillmere::Services::Testing
