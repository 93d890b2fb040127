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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Services::Testing {
namespace {

using Models::AdNetwork;

// Runs the advert code against three fake network clients plugged into the process-wide services,
// and judges it by what the fakes recorded and what was logged. The services and AdNetworksInit
// are global, so SetUp and TearDown reset them; otherwise one test's order or client pointers
// would reach the next.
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
        // Trace lines go to traces and all other levels to lines, so the dialog traces are kept
        // apart from the lines that Logged searches. The lambda holds this, which is why TearDown
        // removes the sink before the fixture's vectors are destroyed.
        sink = Log::AddSink([this](Log::Level level, std::string_view text) {
            (level == Log::Level::Trace ? traces : lines).emplace_back(text);
        });
        dialog = Ui::DialogPopupLayout::Build(&world.Root());
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::EnableTrace(false);
        Log::SetConsole(true);
        // The services still hold the addresses of the fakes, which are members of this fixture;
        // clearing them here keeps those pointers from outliving it.
        Platform::Services::Reset();
        AdNetworksInit::ResetForTests();
    }

    // Sets the order first and builds the manager second, because the placements follow the order
    // held by AdNetworksInit. The stepped frame lets the new component start before a test uses
    // it. An empty order gives a manager with no placements.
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
    // Counts whole trace lines since the fixture started or traces was last cleared, so a test
    // that loops over cases must clear them to get a count per case.
    int NoAdDialogs() const {
        return static_cast<int>(std::count(traces.begin(), traces.end(), "dialog dialog_popup_no_available_videoAd"));
    }
    // Needs the complete text of a line, not a part of it. Lines pile up through a test unless it
    // clears them, so a hit does not tell when the line was logged.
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
    // An empty order still starts all three networks: the order decides who is asked for adverts,
    // not who is initialised.
    AdNetworksInit::Initialize({});
    EXPECT_EQ(tapsell.AppKey, AdSettings::Current().TapsellAppKey);
    EXPECT_EQ(tapsell.Consent, true);
    EXPECT_EQ(admob.RaiseOnMainThread, true);
    EXPECT_TRUE(admob.Initialized);
    EXPECT_EQ(adivery.AppId, AdSettings::Current().AdiveryAppId);
    EXPECT_TRUE(Logged("Tapsell Initialized Successfully."));
    // Emptying the recorded key makes a second start visible: had Initialize gone to Tapsell
    // again, the fake would hold a key once more. The new order is still taken over, as the last
    // check shows.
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
    // The networks start in the first case alone; the later Initialize calls just replace the
    // order, which each fresh manager turns into placements. {Admob, Tapsell} gives two placements
    // in that sequence and none for Adivery.
    for (const Case& c : cases) {
        Engine::Testing::HeadlessWorld own{0.1f};
        AdNetworksInit::Initialize(c.Order);
        RewardedAdManager* manager = RewardedAdManager::Build(own.GetWorld());
        own.StepFrame();
        EXPECT_EQ(Networks(*manager), c.Placements);
    }
    EXPECT_TRUE(Logged("Admob Booster"));
    // The cases built worlds of their own, so the fixture's world is made current again before the
    // test ends and teardown runs.
    world.MakeCurrent();
}

TEST_F(AdvertTest, NothingLoadedFallsThroughToTheNoAdvertDialog) {
    RewardedAdManager* manager = Start({AdNetwork::Admob, AdNetwork::Tapsell});
    // No advert was requested beforehand, so Admob passes the turn to Tapsell, and Tapsell's
    // refusal ends the chain. The dialog belongs to the end of the chain, hence one in all and not
    // one per network.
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
    manager->RequestRewardedAd(AdPlacement::Booster);
    ASSERT_TRUE(tapsell.SucceedRequest("response-1"));
    ASSERT_TRUE(admob.FailLoad("no fill"));
    EXPECT_TRUE(Logged("Booster Admob RewardedAd FailedToLoad: no fill"));
    // Switched on first, so that the check after the close proves the indicator was hidden and not
    // merely never shown.
    dialog->EnableLoadingUI();
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    ASSERT_EQ(tapsell.ShownResponseIds, std::vector<std::string>{"response-1"});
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
    // FailRequest returns false once no request is waiting, so the loop runs for as long as the
    // placement retries. The first request and two automatic retries make 3; a placement that
    // retried without limit would hang here.
    while (tapsell.FailRequest("no fill")) {
    }
    EXPECT_EQ(tapsell.RequestCount, 3);
    placement->RequestRewardedAd();
    EXPECT_EQ(tapsell.RequestCount, 3) << "no more attempts before a reset";
    EXPECT_TRUE(Logged("Booster Tapsell RewardedAd Error: zone error: no fill"));
    // Reset clears the attempt count and also asks again by itself: the total goes from 3 to 4
    // with no RequestRewardedAd call in between.
    placement->Reset();
    EXPECT_EQ(tapsell.RequestCount, 4);
}

TEST_F(AdvertTest, TapsellCountsItsThreeAttemptsAfreshOnceAShowEnds) {
    struct Case {
        const char* Name;
        bool (*End)(Platform::FakeTapsellClient&);
    };
    const Case cases[] = {
        {"closed", [](Platform::FakeTapsellClient& t) { return t.Closed(); }},
        {"failed to show", [](Platform::FakeTapsellClient& t) { return t.ShowError("video failed"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        tapsell.RequestCount = 0;
        auto placement = std::make_shared<TapsellRewardedAdPlacement>(AdPlacement::Booster, "zone");
        placement->RequestRewardedAd();
        // Two failures and a success use up all three attempts, the state in which a count carried
        // past the show would stop the next advert from being retried.
        ASSERT_TRUE(tapsell.FailRequest("no fill"));
        ASSERT_TRUE(tapsell.FailRequest("no fill"));
        ASSERT_TRUE(tapsell.SucceedRequest("third-time-lucky"));
        ASSERT_EQ(tapsell.RequestCount, 3);

        placement->ShowRewardedAd(nullptr, nullptr, nullptr);
        ASSERT_TRUE(c.End(tapsell));
        EXPECT_EQ(tapsell.WaitingRequests(), 1) << "the next advert is asked for at once";
        // The preload that follows the show is the first attempt of a new series. Failing it and
        // its two retries takes the count from 3 to 6, and leaves no request waiting for the next
        // case.
        while (tapsell.FailRequest("no fill")) {
        }
        EXPECT_EQ(tapsell.RequestCount, 6) << "three new attempts in all";
    }
}

TEST_F(AdvertTest, AnAdvertThatFailsWhileShowingEndsItsShowAndPreloadsTheNext) {
    struct Case {
        const char* Name;
        AdNetwork Network;
        int NoAdDialogs;           // Tapsell passes the turn on; AdMob only closes
        const char* Line;
    };
    const Case cases[] = {
        {"Tapsell", AdNetwork::Tapsell, 1, "Booster Tapsell RewardedAd Error: video failed"},
        {"AdMob", AdNetwork::Admob, 0, "Booster Admob RewardedAd Failed: video failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AdNetworksInit::ResetForTests();
        // NoAdDialogs counts from the last clear, and the Tapsell case leaves one dialog line that
        // would make the AdMob case read 1 instead of 0.
        traces.clear();
        // A world of its own, so that each case's manager builds its placements for its own order.
        Engine::Testing::HeadlessWorld own{0.1f};
        AdNetworksInit::Initialize({c.Network});
        RewardedAdManager* manager = RewardedAdManager::Build(own.GetWorld());
        own.StepFrame();

        manager->RequestRewardedAd(AdPlacement::Booster);
        // Kept from the load because the AdMob failure is raised on the advert itself, while
        // Tapsell's comes through the client.
        std::shared_ptr<Platform::FakeAdmobRewardedAd> advert;
        if (c.Network == AdNetwork::Tapsell)
            ASSERT_TRUE(tapsell.SucceedRequest("response"));
        else
            ASSERT_TRUE(advert = admob.SucceedLoad());
        dialog->EnableLoadingUI();
        manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
        if (c.Network == AdNetwork::Tapsell)
            ASSERT_TRUE(tapsell.ShowError("video failed"));
        else
            advert->Fail("video failed");

        EXPECT_TRUE(Logged(c.Line));
        EXPECT_EQ(NoAdDialogs(), c.NoAdDialogs);
        EXPECT_EQ(rewards, 0);
        if (c.NoAdDialogs == 0) {
            EXPECT_FALSE(dialog->IsLoadingShown()) << "the failed show ends like a close";
        }
        EXPECT_EQ(c.Network == AdNetwork::Tapsell ? tapsell.WaitingRequests() : admob.WaitingLoads(), 1)
            << "the next advert is asked for at once";
    }
    world.MakeCurrent();
}

TEST_F(AdvertTest, EveryStepOfAWatchedAdvertIsLoggedAfterTheSlotName) {
    struct Case {
        const char* Name;
        std::function<void()> Watch;
        std::vector<std::string> Lines;
    };
    // Built without a manager, so the test picks the ids and can look for zone-7 and placement-7
    // in the logged text. The Watch lambdas capture these locals by reference and run later, in
    // the loop.
    auto tapsellPlacement = std::make_shared<TapsellRewardedAdPlacement>(AdPlacement::Booster, "zone-7");
    auto adiveryPlacement = std::make_shared<AdiveryRewardedAdPlacement>(AdPlacement::Booster, "placement-7");
    auto admobPlacement = std::make_shared<AdmobRewardedAdPlacement>(AdPlacement::Booster, "unit-7");
    std::shared_ptr<Platform::FakeAdmobRewardedAd> advert;
    const std::vector<Case> cases{
        {"Tapsell",
            [&] {
                tapsellPlacement->RequestRewardedAd();
                // The failed request is retried by the placement, so SucceedRequest answers the
                // second attempt. That retry logs no Requested line of its own; the one at the end
                // of the expected list is the preload after the close.
                tapsell.FailRequest("no fill");
                tapsell.SucceedRequest("response-7");
                tapsellPlacement->ShowRewardedAd(nullptr, nullptr, nullptr);
                tapsell.Opened();
                tapsell.Rewarded();
                tapsell.Closed();
            },
            {"Booster Tapsell RewardedAd Requested", "Booster Tapsell RewardedAd Error: zone-7 error: no fill",
                "Booster Tapsell RewardedAd Loaded", "Booster Tapsell RewardedAd Show",
                "Booster Tapsell RewardedAd Opened: zone-7", "Booster Tapsell RewardedAd Rewarded: zone-7",
                "Booster Tapsell RewardedAd Closed: zone-7", "Booster Tapsell RewardedAd Requested"}},
        {"Adivery",
            [&] {
                adiveryPlacement->RequestRewardedAd();
                // An error does not end the placement's wait: the later load for the same id is
                // still picked up with no second request. The close logs no further Requested
                // line, unlike with the other two networks.
                adivery.FireError("placement-7", "no fill");
                adivery.Load("placement-7");
                adiveryPlacement->ShowRewardedAd(nullptr, nullptr, nullptr);
                adivery.FireShown("placement-7");
                adivery.FireClosed("placement-7", true);
            },
            {"Booster Adivery RewardedAd Requested", "Booster Adivery RewardedAd Error: placement-7 error: no fill",
                "Booster Adivery RewardedAd Loaded", "Booster Adivery RewardedAd Show",
                "Booster Adivery RewardedAd Shown: placement-7",
                "Booster Adivery RewardedAd Closed: placement-7 IsRewarded: True"}},
        {"AdMob",
            [&] {
                admobPlacement->RequestRewardedAd();
                advert = admob.SucceedLoad();
                admobPlacement->ShowRewardedAd(nullptr, nullptr, nullptr);
                advert->Open();
                advert->GrantReward();
                advert->Close();
            },
            {"Booster Admob RewardedAd Requested", "Booster Admob RewardedAd Loaded: fake advert 1",
                "Booster Admob RewardedAd Show", "Booster Admob RewardedAd Opened", "Booster Admob RewardedAd Rewarded",
                "Booster Admob RewardedAd Closed", "Booster Admob RewardedAd Requested"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        lines.clear();
        c.Watch();
        // Keeps the lines that begin with the slot name, as rfind at position 0 matches nowhere
        // else. Order and repeats count in the comparison, so a doubled event would show.
        std::vector<std::string> placementLines;
        for (const std::string& line : lines)
            if (line.rfind("Booster ", 0) == 0)
                placementLines.push_back(line);
        EXPECT_EQ(placementLines, c.Lines);
    }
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

    auto adiveryPlacement = std::make_shared<AdiveryRewardedAdPlacement>(AdPlacement::Booster, "placement");
    adiveryPlacement->RequestRewardedAd();
    // Repeated before anything has loaded, unlike the requests to the other two networks. One
    // listener has to remain, since with two the placement would handle each event twice.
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
    adivery.FireClosed(id, false);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(dialog->IsLoadingShown());
    EXPECT_TRUE(Logged("Booster Adivery RewardedAd Closed: " + id + " IsRewarded: False"));

    // No new request is made; another load for the same id is enough for the second show. The
    // total of 1 also shows that the first show's unused callback was dropped, as running both
    // would give 2.
    adivery.Load(id);
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    adivery.FireClosed(id, true);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdvertTest, AnAdmobAdvertThatFailsToShowGoesToTheNextNetwork) {
    RewardedAdManager* manager = Start({AdNetwork::Admob});
    manager->RequestRewardedAd(AdPlacement::Booster);
    std::shared_ptr<Platform::FakeAdmobRewardedAd> advert = admob.SucceedLoad();
    // With CanShow false the placement never calls the advert's show, so ShowCalls stays 0, and it
    // passes the turn on. Admob is the whole order here, so the dialog follows at once.
    advert->CanShow = false;
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    EXPECT_EQ(advert->ShowCalls, 0);
    EXPECT_EQ(NoAdDialogs(), 1);

    // The refused advert is still held, so the same object can be shown later without a new load.
    advert->CanShow = true;
    dialog->EnableLoadingUI();
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    advert->GrantReward();
    advert->Close();
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(dialog->IsLoadingShown()) << "the close hides the loading indicator";
    EXPECT_EQ(admob.WaitingLoads(), 1) << "the next advert loads once one closes";
}

} // namespace
} // namespace Quillmere::Services::Testing
