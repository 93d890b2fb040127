// The composed main menu's purchases and matchmaking over a real loopback connection to a scripted game
// server: the start-up fills the booster collection, a card buys one booster and plays, the server's start event takes
// the client to "Game"; a refused purchase and a reply marked invalid change nothing.

#include "tests/support/StepUntil.h"
#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/LoadingFixture.h"

#include "client/match/network/GameplayNetwork.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/screens/loading/LoadingScreenLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "client/services/ads/RewardedAdManager.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace Quillmere::Menu::Testing {
namespace {

using Account::Testing::AccountEnvironment;
using Account::Testing::ScriptedGamePeer;

Models::PlayerData MenuPlayerData() {
    Models::PlayerData data;
    data.Coin = 1500;
    data.Trophy = 320;
    Models::MenuBooster booster;
    booster.Id = 1;
    booster.IsActive = true;
    booster.BuyProperties = Models::BoosterBuyProperties{30, true, 5, 120};
    booster.GetFromAdProperties = Models::BoosterGetFromAdProperties{false};
    Models::PlayerBoostersData boosters;
    boosters.MenuBoosters = {booster};
    boosters.UnlockedBoosters = {Models::UnlockedMenuBoosterData{1, 0, std::nullopt}};
    data.PlayerBoostersData = boosters;
    return data;
}

class MenuOverLoopbackTest : public ::testing::Test {
public:
    void SetUp() override {
        Networking::RequestSender::Use(nullptr); // the real path: server manager, request layer, transport
        for (const auto& address : Account::ClientSettings::DefaultPingTargets())
            env.pinger.SetResult(address, 5);
        env.pinger.SetResult("127.0.0.9", 5);
        peer.SetResponder([this](const Models::Message& request) -> std::unique_ptr<Models::Message> {
            if (dynamic_cast<const Models::AuthenticateRequest*>(&request))
                return std::make_unique<Models::AuthenticateResponse>(
                    Account::Testing::MakeAuthenticateResponse(Models::AuthenticateResponseResult::OK));
            if (dynamic_cast<const Models::GetPlayerDataRequest*>(&request)) {
                auto reply = std::make_unique<Models::GetPlayerDataResponse>();
                reply->PlayerData = MenuPlayerData();
                return reply;
            }
            if (dynamic_cast<const Models::BuyOneBoosterRequest*>(&request)) {
                auto reply = std::make_unique<Models::BuyOneBoosterResponse>();
                reply->Result = buyResult.load();
                if (invalidReplies)
                    reply->RequestValidityState = Models::RequestValidityState::Invalid;
                return reply;
            }
            if (dynamic_cast<const Models::FindMatchRequest*>(&request))
                return std::make_unique<Models::FindMatchResponse>();
            return nullptr;
        });
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        Account::ClientSettings settings;
        settings.ConnectToLocalServer = true;
        settings.LocalServerIP = "127.0.0.1";
        settings.LocalServerPort = peer.Port();
        Account::ClientSettings::Use(settings);
        Screens::LoadingScreenLayout::Register();
        Screens::MainMenuLayout::Register();
        Engine::Screens::Register("Game", [](Engine::Node&) {});
    }

    // Steps frames with a millisecond of real time each (bounded: about ten seconds) until `done` holds.
    bool RunUntil(const std::function<bool()>& done) { return TestSupport::StepUntil(env.dispatcher, world, done, 10000); }
    bool MenuStarted() {
        bool started = false;
        return RunUntil([&] {
            started = started || Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
            return Engine::Screens::ActiveName() == "MainMenu" && started &&
                   !Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning;
        });
    }
    // Opens the collection and presses play on its first card.
    void PlayFirstCard() {
        BoostersMenuManager* boosters = BoostersMenuManager::Instance();
        ASSERT_TRUE(boosters);
        boosters->Open();
        world.StepFrame();
        ASSERT_FALSE(boosters->Boosters().empty());
        Booster* card = boosters->Boosters().front();
        ASSERT_TRUE(card->GetViews().Root->GetComponent<Engine::Button>()->Click());
        ASSERT_TRUE(card->GetViews().PlayButton->GetComponent<Engine::Button>()->Click());
    }
    int Coins() const { return Engine::Preferences::Shared().GetInt("Coin"); }

    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    ScriptedGamePeer peer;
    std::atomic<Models::BuyOneBoosterResponseResult> buyResult{Models::BuyOneBoosterResponseResult::OK};
    std::atomic<bool> invalidReplies{false};
    Engine::Testing::HeadlessWorld world;
};

TEST_F(MenuOverLoopbackTest, ABoughtBoosterGoesIntoTheMatchTheServerStarts) {
    Engine::Screens::Load("Loading");
    ASSERT_TRUE(MenuStarted());
    EXPECT_TRUE(Services::RewardedAdManager::Instance()) << "authentication starts advert mediation";
    ASSERT_EQ(Coins(), 1500);

    PlayFirstCard();
    ASSERT_TRUE(RunUntil([&] { return Coins() == 1470; }));
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->front().RemainedAmount, 1);
    ASSERT_TRUE(RunUntil([&] { return peer.CountReceived("FindMatchRequest") == 1; }));

    Models::MatchStartEvent start;
    Models::RoomPlayerInfo opponent;
    opponent.PlayerID = 0;
    opponent.Username = "Bot";
    start.RoomPlayers = std::vector<Models::RoomPlayer>{Models::RoomPlayer(opponent)};
    start.MatchStartDateTimeString = "2030,1,1,12,0,5";
    start.MatchEndDateTimeString = "2030,1,1,12,2,5";
    peer.SendEvent(start);
    ASSERT_TRUE(RunUntil([] { return Engine::Screens::ActiveName() == "Game"; }));
    EXPECT_EQ(Match::GameplayNetwork::RoomPlayers.size(), 1u);
}

TEST_F(MenuOverLoopbackTest, RefusedOrInvalidPurchasesChangeNothing) {
    Engine::Screens::Load("Loading");
    ASSERT_TRUE(MenuStarted());

    buyResult = Models::BuyOneBoosterResponseResult::NotEnoughCoin;
    PlayFirstCard();
    ASSERT_TRUE(RunUntil([&] { return env.Count(Log::Level::Trace, "dialog dialog_popup_server_error") == 1; }));

    buyResult = Models::BuyOneBoosterResponseResult::OK;
    invalidReplies = true;
    PlayFirstCard();
    ASSERT_TRUE(RunUntil([&] { return env.Count(Log::Level::Trace, "dialog dialog_popup_server_error") == 2; }));
    EXPECT_EQ(peer.CountReceived("BuyOneBoosterRequest"), 2);

    for (int i = 0; i < 300; ++i)
        world.StepFrame(); // five seconds: a purchase that went through would be matchmaking by now
    EXPECT_EQ(Coins(), 1500);
    EXPECT_EQ(BoostersMenuManager::PlayerBoostersData.UnlockedBoosters->front().RemainedAmount, 0);
    EXPECT_EQ(peer.CountReceived("FindMatchRequest"), 0);
}

} // namespace
} // namespace Quillmere::Menu::Testing
