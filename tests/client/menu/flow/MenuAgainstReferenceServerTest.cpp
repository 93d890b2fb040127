// The composed main menu against the real reference server on loopback: a new account buys a batch and
// spins the wheel through the menu's own buttons, and the next player data the server sends shows each
// change, as the client's copy does.

#include "tests/client/account/auth/LoadingFixture.h"

#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/boosters/BuyBoosterBatchPopup.h"
#include "client/menu/progression/RewardPopup.h"
#include "client/menu/wheel/ShopWheelOfFortuneSectionManager.h"
#include "client/menu/wheel/WheelOfFortunePopup.h"
#include "client/screens/loading/LoadingScreenLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "tests/server/ServerProcess.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

namespace Quillmere::Menu::Testing {
namespace {

using Account::Testing::AccountEnvironment;

// Runs the client's loading screen and main menu in a headless world against a server process
// started for the test. SetUp hands the server's port to the client settings before the test loads
// the first screen, because the start-up requests use them. Every wait goes through RunUntil,
// which delivers queued replies and steps the world until a condition holds. The test then
// compares the coins in the preferences and the menu's static booster data with a separate reply
// from the server.
class MenuAgainstReferenceServerTest : public ::testing::Test {
public:
    void SetUp() override {
        // A database left by an earlier run would hold a used account, while the test counts on a
        // new one with 500 coins.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        server = std::make_unique<Server::Testing::ServerProcess>(folder, folder / "server.sqlite");
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs and
        // prints the server's output.
        ASSERT_NE(server->Port(), 0) << server->Output();
        Account::RequestSender::Use(nullptr);
        // Fixed ping results for the default targets and for loopback keep the start-up
        // independent of the machine's network.
        for (const auto& address : Account::ClientSettings::DefaultPingTargets())
            env.pinger.SetResult(address, 5);
        env.pinger.SetResult("127.0.0.1", 5);
        env.device.Identifier = "menu-session-device";
        Services::LocalizationManager::ResetForTests();
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        Account::ClientSettings settings;
        settings.ConnectToLocalServer = true;
        settings.LocalServerIP = "127.0.0.1";
        settings.LocalServerPort = server->Port();
        Account::ClientSettings::Use(settings);
        Account::LoadingFlow::ResetBuildMarket();
        // The flag is static and outlives a test. Left true, it would make MenuStarted believe
        // that the requests had already begun.
        Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning = false;
        Screens::LoadingScreenLayout::Register();
        Screens::MainMenuLayout::Register();
    }

    void TearDown() override {
        if (HasFailure() && server)
            std::printf("%s\n", server->Output().c_str());
        Account::ClientSettings::Reset();
        Services::LocalizationManager::ResetForTests();
        // The server goes before its folder, since its database file lies inside.
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // Steps frames with a millisecond of real time each (bounded: about fifteen seconds) until `done` holds.
    bool RunUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 15000; ++frame) {
            // Replies are delivered before the frame, so the frame and the check after it already
            // see their effect. At least one frame runs even if the condition holds from the
            // start.
            env.dispatcher.Drain();
            world.StepFrame();
            if (done())
                return true;
            // The server is another process and needs real time to answer; without the pause the
            // frames could run out before a reply arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool MenuStarted() {
        // The flag is false both before the requests start and after they end, so having seen it
        // true must be remembered: false, true, false counts as started, a plain false does not.
        bool started = false;
        return RunUntil([&] {
            started = started || Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
            return Engine::Screens::ActiveName() == "MainMenu" && started &&
                   !Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
        });
    }
    // The server's current player data, asked outside the menu's own flow.
    std::shared_ptr<Models::GetPlayerDataResponse> FreshPlayerData() {
        // Stays null when no reply comes within RunUntil's bound, so the caller asserts on it
        // before reading.
        std::shared_ptr<Models::GetPlayerDataResponse> reply;
        Account::RequestSender::Send<Models::GetPlayerDataResponse>(Models::GetPlayerDataRequest{},
            [&reply](std::shared_ptr<Models::GetPlayerDataResponse> res) { reply = std::move(res); });
        RunUntil([&] { return reply != nullptr; });
        return reply;
    }
    // A missing list or a missing booster counts as 0, so a booster left out on one side equals
    // one held at 0 on the other.
    static int Stock(const Models::PlayerBoostersData& data, int boosterID) {
        for (const auto& held : data.UnlockedBoosters.value_or(std::vector<Models::UnlockedMenuBoosterData>{}))
            if (held.BoosterID == boosterID)
                return held.RemainedAmount;
        return 0;
    }
    static bool Press(Engine::Node* node) {
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && button->Click();
    }
    int Coins() const { return Engine::Preferences::Shared().GetInt("Coin"); }

    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quillmere-menu-session-" + std::to_string(::getpid()));
    AccountEnvironment env;
    std::unique_ptr<Server::Testing::ServerProcess> server;
    // Declared last and so destroyed first: the world's nodes go while the environment above still
    // exists.
    Engine::Testing::HeadlessWorld world;
};

TEST_F(MenuAgainstReferenceServerTest, ABatchAndASpinShowInTheNextPlayerData) {
    Engine::Screens::Load("Loading");
    ASSERT_TRUE(MenuStarted());
    ASSERT_EQ(Coins(), 500);

    // A batch of booster 1 (5 for 400).
    BoostersMenuManager* boosters = BoostersMenuManager::Instance();
    ASSERT_TRUE(boosters);
    boosters->Open();
    world.StepFrame();
    Booster* first = boosters->Boosters().at(0);
    ASSERT_EQ(first->MenuBooster()->Id, 1);
    // Copied as a number, because the purchase changes the data it is read from.
    const int stockBefore = first->UnlockedData()->RemainedAmount;
    ASSERT_TRUE(Press(first->GetViews().BatchButton));
    boosters->GetViews().BatchPopup->OnBuyButtonClick();
    // 500 coins less the batch price of 400 leaves 100, which the menu shows only some frames
    // after the press.
    ASSERT_TRUE(RunUntil([&] { return Coins() == 100; }));
    EXPECT_EQ(first->UnlockedData()->RemainedAmount, stockBefore + 5);
    boosters->OnBackButtonClick();

    // The new account's spin is due at once.
    ShopWheelOfFortuneSectionManager* section = ShopWheelOfFortuneSectionManager::Instance();
    ASSERT_TRUE(section);
    ASSERT_TRUE(RunUntil([&] { return section->IsSpinReady(); }));
    section->OnWheelOfFurtuneButtonInShopClick();
    WheelOfFortunePopup* wheel = section->GetViews().Popup;
    ASSERT_TRUE(wheel->IsActive());
    wheel->OnSpinButtonClick();
    RewardPopup* reward = RewardPopup::Instance();
    ASSERT_TRUE(reward);
    // Both conditions are needed: the reward must be on show and the wheel at rest before the
    // claim.
    ASSERT_TRUE(RunUntil([&] { return reward->IsActive() && !wheel->IsSpinning(); }));
    EXPECT_FALSE(section->IsSpinReady());
    reward->OnClaimButtonClick();
    // The prize is not fixed, so coins and boosters are noted as the menu holds them after the
    // claim, before the fresh reply is requested, and the server must match them.
    const int coinsAfterSpin = Coins();
    const Models::PlayerBoostersData held = BoostersMenuManager::PlayerBoostersData;

    std::shared_ptr<Models::GetPlayerDataResponse> fresh = FreshPlayerData();
    ASSERT_TRUE(fresh && fresh->PlayerData);
    EXPECT_EQ(fresh->PlayerData->Coin, coinsAfterSpin);
    ASSERT_TRUE(fresh->PlayerData->PlayerBoostersData);
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(Stock(*fresh->PlayerData->PlayerBoostersData, id), Stock(held, id)) << "booster " << id;
    EXPECT_NE(fresh->PlayerData->WheelOfFortuneConfig->NextSpinDateTimeString,
              std::optional<std::string>()) << "the next spin lies ahead";
}

} // namespace
} // namespace Quillmere::Menu::Testing
