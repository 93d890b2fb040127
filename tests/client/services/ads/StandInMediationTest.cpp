// Mediation over the desktop stand-ins of the three networks, as the desktop and headless client run it:
// a preloaded advert is watched to its end and pays its reward once; with nothing ever filled every network
// falls through to the no-advert dialog.

#include "client/services/ads/AdNetworksInit.h"
#include "client/services/ads/RewardedAdManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/testing/HeadlessWorld.h"
#include "platform/Services.h"
#include "platform/ads/AdvertPresenter.h"
#include "platform/ads/AdvertStandIn.h"
#include "platform/ads/DesktopAdiveryClient.h"
#include "platform/ads/DesktopAdmobClient.h"
#include "platform/ads/DesktopTapsellClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::Services::Testing {
namespace {

using Models::AdNetwork;

// Advances the stand-in once per frame, as the platform services do in the executable.
class StandInPump final : public Engine::FrameSystem {
public:
    explicit StandInPump(Platform::AdvertStandIn& standIn) : standIn(standIn) {}
    void Update(float dt) override { standIn.Update(dt); }

private:
    Platform::AdvertStandIn& standIn;
};

// Runs the same manager over simulated networks that answer by themselves as time passes, so the
// tests step seconds instead of firing events. SetUp prepares logging, and each test then calls
// Start with its own fill rate and network order before touching `manager` or `dialog`, which are
// null until then.
class StandInMediationTest : public ::testing::Test {
public:
    void Start(double fillRate, std::vector<AdNetwork> order) {
        Platform::AdStandInSettings settings;
        // An advert loads after half a second and plays for one, which sets how long the tests
        // have to step. The fixed seed makes runs repeatable, and the rates in use, 1.0 and 0.0,
        // leave nothing to chance.
        settings.LoadDelaySeconds = 0.5;
        settings.CountdownSeconds = 1;
        settings.FillRate = fillRate;
        settings.Seed = 7;
        standIn = std::make_unique<Platform::AdvertStandIn>(settings, presenter);
        tapsell = std::make_unique<Platform::DesktopTapsellClient>(*standIn);
        adivery = std::make_unique<Platform::DesktopAdiveryClient>(*standIn);
        admob = std::make_unique<Platform::DesktopAdmobClient>(*standIn);
        Platform::Services& services = Platform::Services::Current();
        // The services receive raw pointers while the fixture keeps ownership, so TearDown resets
        // the services before these clients are destroyed.
        services.Tapsell = tapsell.get();
        services.Adivery = adivery.get();
        services.Admob = admob.get();
        // The pump is registered at the early place in the frame, so that loads and closes are
        // reported ahead of systems with a later place.
        world->AdoptSystem(std::make_unique<StandInPump>(*standIn), Engine::FrameOrder::Early);
        dialog = Ui::DialogPopupLayout::Build(&world.Root());
        AdNetworksInit::ResetForTests();
        AdNetworksInit::Initialize(order);
        manager = RewardedAdManager::Build(world.GetWorld());
        world.StepFrame();
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        Log::EnableTrace(false);
        Platform::Services::Reset();
        AdNetworksInit::ResetForTests();
    }
    void SetUp() override {
        Log::SetConsole(false);
        Log::EnableTrace(true);
        sink = Log::AddSink([this](Log::Level level, std::string_view text) {
            if (level == Log::Level::Trace)
                traces.emplace_back(text);
        });
    }
    int NoAdDialogs() const {
        return static_cast<int>(std::count(traces.begin(), traces.end(), "dialog dialog_popup_no_available_videoAd"));
    }

    Platform::HeadlessAdvertPresenter presenter;
    std::unique_ptr<Platform::AdvertStandIn> standIn;
    std::unique_ptr<Platform::DesktopTapsellClient> tapsell;
    std::unique_ptr<Platform::DesktopAdiveryClient> adivery;
    std::unique_ptr<Platform::DesktopAdmobClient> admob;
    Engine::Testing::HeadlessWorld world{0.1f};
    DialogPopupManager* dialog = nullptr;
    RewardedAdManager* manager = nullptr;
    std::vector<std::string> traces;
    int sink = 0;
    int rewards = 0;
};

TEST_F(StandInMediationTest, APreloadedAdvertIsWatchedToItsEndAndPaysOnce) {
    Start(1.0, {AdNetwork::Tapsell, AdNetwork::Admob, AdNetwork::Adivery});
    manager->RequestRewardedAd(AdPlacement::Booster);
    // One second covers the 0.5 second load delay, so an advert is ready when the show is asked
    // for. The three seconds after it cover the one-second countdown and leave time in which a
    // second payment would be noticed.
    world.StepSeconds(1);
    dialog->EnableLoadingUI();
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    world.StepSeconds(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(NoAdDialogs(), 0);
    EXPECT_FALSE(dialog->IsLoadingShown());
}

TEST_F(StandInMediationTest, NothingFilledEndsInTheNoAdvertDialog) {
    Start(0.0, {AdNetwork::Tapsell, AdNetwork::Admob, AdNetwork::Adivery});
    manager->RequestRewardedAd(AdPlacement::Booster);
    // Three seconds hold six load delays of 0.5 seconds, more than the three attempts Tapsell's
    // placement makes, so the loads have been given up by the time the advert is shown.
    world.StepSeconds(3);
    manager->ShowRewardedAd(AdPlacement::Booster, [this] { ++rewards; });
    // Stepping on after the show gives a late reward or a repeated dialog the chance to appear, so
    // the counts below are final values.
    world.StepSeconds(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(NoAdDialogs(), 1);
}

} // namespace
} // namespace Quillmere::Services::Testing
