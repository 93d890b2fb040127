// The composed main menu against the real reference server on loopback: a new account buys a batch and
// spins the wheel through the menu's own buttons, and one scripted session goes through every way of
// changing the account the menu offers; the next player data the server sends (the leaderboard row for the
// name and the avatar, which player data does not carry) shows each change, as the client's copy does.

#include "tests/support/StepUntil.h"
#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/LoadingFixture.h"

#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/boosters/BuyBoosterBatchPopup.h"
#include "client/menu/matchmaking/MatchmakingManager.h"
#include "client/menu/profile/ProfileLayout.h"
#include "client/menu/profile/ProfileManager.h"
#include "client/menu/progression/LobbyManager.h"
#include "client/menu/progression/ProgressionItem.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "client/menu/progression/RewardPopup.h"
#include "client/menu/wheel/ShopWheelOfFortuneSectionManager.h"
#include "client/menu/wheel/WheelOfFortunePopup.h"
#include "client/screens/loading/LoadingScreenLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "engine/ui/InputField.h"
#include "tests/server/ServerProcess.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>

namespace Quillmere::Menu::Testing {
namespace {

using Account::Testing::AccountEnvironment;

class MenuAgainstReferenceServerTest : public ::testing::Test {
public:
    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        server = std::make_unique<Server::Testing::ServerProcess>(folder, folder / "server.sqlite", ServerArguments());
        ASSERT_NE(server->Port(), 0) << server->Output();
        Networking::RequestSender::Use(nullptr);
        for (const auto& address : Account::ClientSettings::DefaultPingTargets())
            env.pinger.SetResult(address, 5);
        env.pinger.SetResult("127.0.0.1", 5);
        env.device.Identifier = "menu-session-device";
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        Account::ClientSettings settings;
        settings.ConnectToLocalServer = true;
        settings.LocalServerIP = "127.0.0.1";
        settings.LocalServerPort = server->Port();
        Account::ClientSettings::Use(settings);
        Screens::LoadingScreenLayout::Register();
        Screens::MainMenuLayout::Register();
    }

    virtual std::vector<std::string> ServerArguments() const { return {}; }

    void TearDown() override {
        if (HasFailure() && server)
            std::printf("%s\n", server->Output().c_str());
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // Steps frames with a millisecond of real time each (bounded: about fifteen seconds) until `done` holds.
    bool RunUntil(const std::function<bool()>& done) { return TestSupport::StepUntil(env.dispatcher, world, done, 15000); }
    bool MenuStarted() {
        bool started = false;
        return RunUntil([&] {
            started = started || Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
            return Engine::Screens::ActiveName() == "MainMenu" && started &&
                   !Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
        });
    }
    // The server's current player data, asked outside the menu's own flow.
    std::shared_ptr<Models::GetPlayerDataResponse> FreshPlayerData() {
        std::shared_ptr<Models::GetPlayerDataResponse> reply;
        Networking::RequestSender::Send(Models::GetPlayerDataRequest{},
            [&reply](std::shared_ptr<Models::GetPlayerDataResponse> res) { reply = std::move(res); });
        RunUntil([&] { return reply != nullptr; });
        return reply;
    }
    static int Stock(const Models::PlayerBoostersData& data, int boosterID) {
        for (const auto& held : data.UnlockedBoosters.value_or(std::vector<Models::UnlockedMenuBoosterData>{}))
            if (held.BoosterID == boosterID)
                return held.RemainedAmount;
        return 0;
    }
    static const Models::UnlockedMenuBoosterData* Held(const Models::PlayerBoostersData& data, int boosterID) {
        if (data.UnlockedBoosters)
            for (const auto& held : *data.UnlockedBoosters)
                if (held.BoosterID == boosterID)
                    return &held;
        return nullptr;
    }
    static bool Press(Engine::Node* node) {
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && button->Click();
    }
    int Coins() const { return Engine::Preferences::Shared().GetInt("Coin"); }

    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quillmere-menu-session-" + std::to_string(::getpid()));
    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    std::unique_ptr<Server::Testing::ServerProcess> server;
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
    const int stockBefore = first->UnlockedData()->RemainedAmount;
    ASSERT_TRUE(Press(first->GetViews().BatchButton));
    boosters->GetViews().BatchPopup->OnBuyButtonClick();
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
    ASSERT_TRUE(RunUntil([&] { return reward->IsActive() && !wheel->IsSpinning(); }));
    EXPECT_FALSE(section->IsSpinReady());
    reward->OnClaimButtonClick();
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

// One session of a new account through the menu's own buttons. The server gives it what the steps need and
// a new account lacks: booster 2 (free offer, no advert) and booster 5 (free offer) with no stock, their free
// time a few seconds after the account is made, and the trophies of the road's first step.
class MenuSessionTest : public MenuAgainstReferenceServerTest {
public:
    static constexpr int FreeBoosterSeconds = 6;

    std::vector<std::string> ServerArguments() const override {
        return {"--starting-boosters", "1:3,2:0,5:0", "--free-booster-seconds", std::to_string(FreeBoosterSeconds),
                "--starting-trophies", "25", "--seed", "5"};
    }

    Models::PlayerData FreshData() {
        std::shared_ptr<Models::GetPlayerDataResponse> fresh = FreshPlayerData();
        EXPECT_TRUE(fresh && fresh->PlayerData && fresh->PlayerData->PlayerBoostersData);
        return fresh && fresh->PlayerData ? *fresh->PlayerData : Models::PlayerData{};
    }
    // The leaderboard rows the server sends now: where the name and the avatar show.
    std::vector<Models::LeaderboardPlayerInfo> FreshLeaderboard() {
        std::shared_ptr<Models::GetLeaderboardsResponse> reply;
        Networking::RequestSender::Send(Models::GetLeaderboardsRequest{},
            [&reply](std::shared_ptr<Models::GetLeaderboardsResponse> res) { reply = std::move(res); });
        RunUntil([&] { return reply != nullptr; });
        if (!reply || !reply->GlobalLeaderboard || !reply->GlobalLeaderboard->Players)
            return {};
        return *reply->GlobalLeaderboard->Players;
    }
    static const Models::LeaderboardPlayerInfo* Row(const std::vector<Models::LeaderboardPlayerInfo>& rows,
                                                    const std::string& name) {
        for (const auto& row : rows)
            if (row.Username == name)
                return &row;
        return nullptr;
    }
    // A node of the profile popups, by its path under the popup layer the profile was built in.
    static Engine::Node* ProfileNode(const char* path) {
        for (Engine::Node* node = ProfileManager::Instance()->GetNode(); node; node = node->Parent())
            if (Engine::Node* found = node->Find(path))
                return found;
        return nullptr;
    }
};

TEST_F(MenuSessionTest, EveryChangeOfOneSessionShowsInTheNextPlayerData) {
    Engine::Screens::Load("Loading");
    ASSERT_TRUE(MenuStarted());
    // The account was made before this moment, so its free boosters are due by FreeBoosterSeconds from now.
    const auto freeDue = std::chrono::steady_clock::now() + std::chrono::seconds(FreeBoosterSeconds) +
                         std::chrono::milliseconds(200);
    ASSERT_EQ(Coins(), 500);
    BoostersMenuManager* boosters = BoostersMenuManager::Instance();
    ASSERT_TRUE(boosters);

    // 1. Buy one: booster 2 has no stock and no advert, so its play button buys one (100) and goes on to
    // matchmaking, which the session cancels inside its window.
    boosters->Open();
    world.StepFrame();
    Booster* second = boosters->Boosters().at(1);
    ASSERT_EQ(second->MenuBooster()->Id, 2);
    ASSERT_EQ(second->UnlockedData()->RemainedAmount, 0);
    second->OnBoosterClick();
    ASSERT_TRUE(Press(second->GetViews().PlayButton));
    ASSERT_TRUE(RunUntil([&] { return Coins() == 400; }));
    MatchmakingManager* matchmaking = MatchmakingManager::Instance();
    ASSERT_TRUE(matchmaking);
    matchmaking->OnCancelBtn();
    EXPECT_TRUE(matchmaking->IsCancelled());
    EXPECT_FALSE(boosters->IsActive()) << "going to matchmaking closes the collection";
    Models::PlayerData data = FreshData();
    EXPECT_EQ(data.Coin, 400);
    EXPECT_EQ(Stock(*data.PlayerBoostersData, 2), 1);

    // 2. A batch of booster 1 (5 for 400).
    boosters->Open();
    world.StepFrame();
    Booster* first = boosters->Boosters().at(0);
    ASSERT_EQ(first->MenuBooster()->Id, 1);
    ASSERT_TRUE(Press(first->GetViews().BatchButton));
    boosters->GetViews().BatchPopup->OnBuyButtonClick();
    ASSERT_TRUE(RunUntil([&] { return Coins() == 0; }));
    EXPECT_EQ(first->UnlockedData()->RemainedAmount, 8);
    // Booster 5's free time is still ahead on the client's clock too: its card has asked for nothing yet.
    ASSERT_EQ(boosters->Boosters().at(4)->UnlockedData()->RemainedAmount, 0);
    boosters->OnBackButtonClick();
    data = FreshData();
    EXPECT_EQ(data.Coin, 0);
    EXPECT_EQ(Stock(*data.PlayerBoostersData, 1), 8);
    ASSERT_TRUE(Held(*data.PlayerBoostersData, 5));
    EXPECT_TRUE(Held(*data.PlayerBoostersData, 5)->NextAvailableForFreeDateTimeString);

    // 3. The free booster: once its time has come, the card takes it by itself when the collection shows.
    while (std::chrono::steady_clock::now() < freeDue) {
        env.dispatcher.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    boosters->Open();
    Booster* fifth = boosters->Boosters().at(4);
    ASSERT_EQ(fifth->MenuBooster()->Id, 5);
    ASSERT_TRUE(RunUntil([&] { return fifth->UnlockedData()->RemainedAmount == 1; }));
    boosters->OnBackButtonClick();
    data = FreshData();
    EXPECT_EQ(Stock(*data.PlayerBoostersData, 5), 1);
    ASSERT_TRUE(Held(*data.PlayerBoostersData, 5));
    EXPECT_FALSE(Held(*data.PlayerBoostersData, 5)->NextAvailableForFreeDateTimeString);
    EXPECT_EQ(data.Coin, 0);

    // 4. The wheel: due at once for a new account.
    ShopWheelOfFortuneSectionManager* section = ShopWheelOfFortuneSectionManager::Instance();
    ASSERT_TRUE(section);
    ASSERT_TRUE(RunUntil([&] { return section->IsSpinReady(); }));
    section->OnWheelOfFurtuneButtonInShopClick();
    WheelOfFortunePopup* wheel = section->GetViews().Popup;
    ASSERT_TRUE(wheel->IsActive());
    wheel->OnSpinButtonClick();
    RewardPopup* reward = RewardPopup::Instance();
    ASSERT_TRUE(reward);
    ASSERT_TRUE(RunUntil([&] { return reward->IsActive() && !wheel->IsSpinning(); }));
    reward->OnClaimButtonClick();
    const int coinsAfterSpin = Coins();
    const Models::PlayerBoostersData held = BoostersMenuManager::PlayerBoostersData;
    data = FreshData();
    EXPECT_EQ(data.Coin, coinsAfterSpin);
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(Stock(*data.PlayerBoostersData, id), Stock(held, id)) << "booster " << id;
    EXPECT_TRUE(data.WheelOfFortuneConfig && data.WheelOfFortuneConfig->NextSpinDateTimeString)
        << "the next spin lies ahead";

    // 5. The road: 25 trophies reach its first step, 50 coins.
    ASSERT_TRUE(data.PlayerProgressionRewards && !data.PlayerProgressionRewards->empty());
    ASSERT_EQ(data.PlayerProgressionRewards->at(0).PlayerProgressionRewardStatus,
              Models::PlayerProgressionRewardStatus::CanClaim);
    LobbyManager* lobby = LobbyManager::Instance();
    ASSERT_TRUE(lobby);
    lobby->OnRoadBtn();
    ProgressionPopup* road = ProgressionPopup::Instance();
    ASSERT_TRUE(road && !road->Items().empty());
    ASSERT_TRUE(Press(road->Items().at(0)->GetViews().ClaimButton));
    ASSERT_TRUE(RunUntil([&] {
        return ProgressionPopup::ProgressionRewards.at(0).PlayerProgressionRewardStatus ==
               Models::PlayerProgressionRewardStatus::Claimed;
    }));
    road->OnBackButtonClick();
    data = FreshData();
    EXPECT_EQ(data.Coin, coinsAfterSpin + 50);
    ASSERT_TRUE(data.PlayerProgressionRewards && !data.PlayerProgressionRewards->empty());
    EXPECT_EQ(data.PlayerProgressionRewards->at(0).PlayerProgressionRewardStatus,
              Models::PlayerProgressionRewardStatus::Claimed);

    // 6. The name, typed with spaces around it into the profile popup and saved by its button.
    const std::string oldName = Engine::Preferences::Shared().GetString("Username");
    ASSERT_TRUE(Row(FreshLeaderboard(), oldName)) << oldName;
    ASSERT_TRUE(ProfileManager::Instance());
    ProfileManager::Instance()->OpenProfilePopup();
    world.StepFrame();
    ASSERT_TRUE(Press(ProfileNode(ProfileLayout::EditButtonName)));
    Engine::Node* username = ProfileNode(ProfileLayout::UsernameName);
    ASSERT_TRUE(username && username->GetComponent<Engine::InputField>());
    username->GetComponent<Engine::InputField>()->SetText("  SessionPilot ");
    ASSERT_TRUE(Press(ProfileNode(ProfileLayout::SaveButtonName)));
    ASSERT_TRUE(RunUntil([&] { return Engine::Preferences::Shared().GetString("Username") == "SessionPilot"; }));
    std::vector<Models::LeaderboardPlayerInfo> rows = FreshLeaderboard();
    EXPECT_FALSE(Row(rows, oldName));
    const Models::LeaderboardPlayerInfo* mine = Row(rows, "SessionPilot");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->AvatarID, 0);

    // 7. The avatar, picked in the picker the profile's picture opens and saved by its button.
    ASSERT_TRUE(Press(ProfileNode(ProfileLayout::AvatarButtonName)));
    world.StepFrame();
    ASSERT_TRUE(Press(ProfileNode((std::string(ProfileLayout::GridName) + "/Avatar 3").c_str())));
    ASSERT_TRUE(Press(ProfileNode(ProfileLayout::PickerSaveButtonName)));
    ASSERT_TRUE(RunUntil([&] { return Engine::Preferences::Shared().GetInt("PlayerAvatar") == 3; }));
    rows = FreshLeaderboard();
    mine = Row(rows, "SessionPilot");
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->AvatarID, 3);
    EXPECT_EQ(mine->Score, 25);

    // Nothing else moved meanwhile: no match was sought, so the trophies and stocks are as the steps left them.
    data = FreshData();
    EXPECT_EQ(data.Trophy, 25);
    EXPECT_EQ(data.Coin, coinsAfterSpin + 50);
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(Stock(*data.PlayerBoostersData, id), Stock(held, id)) << "booster " << id;
}

} // namespace
} // namespace Quillmere::Menu::Testing
