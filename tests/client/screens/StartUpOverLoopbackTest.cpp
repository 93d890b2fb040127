// The whole start-up over a real loopback connection: the server manager connects to a scripted game
// server, the loading screen authenticates through the request layer, and the main menu's startup requests
// run, with every status step on the way.

#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/LoadingFixture.h"

#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/screens/loading/LoadingScreenLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"
#include "tests/support/Waiting.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Quillmere::Account::Testing {
namespace {

// The client's start-up against a scripted game server on loopback, through the real path: server manager,
// request layer, transport. The internet check passes, so that nothing but the screens drives the connection.
class StartUpOverLoopbackTest : public ::testing::Test {
protected:
    StartUpOverLoopbackTest() {
        Networking::RequestSender::Use(nullptr);
        for (const auto& address : ClientSettings::DefaultPingTargets())
            env.pinger.SetResult(address, 5);
        env.pinger.SetResult("127.0.0.9", 5);
    }

    // Points the client at the peer and loads the loading screen; set the peer's responder first.
    void StartClient() {
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        ClientSettings settings;
        settings.ConnectToLocalServer = true;
        settings.LocalServerIP = "127.0.0.1";
        settings.LocalServerPort = peer.Port();
        ClientSettings::Use(settings);
        Screens::LoadingScreenLayout::Register();
        Screens::MainMenuLayout::Register();
        Engine::Screens::Load("Loading");
    }

    // Steps frames (bounded: ten seconds of real time) until the main menu's startup requests have run; false
    // when they did not.
    bool RunUntilTheMenuHasStarted() {
        bool menuStarted = false;
        return TestSupport::WaitUntil([&] {
            env.dispatcher.Drain();
            world.StepFrame();
            if (Engine::Screens::ActiveName() == "MainMenu" && menuStarted &&
                !MainMenuStartupRequestsManager::StartupRequestsAreRunning)
                return true;
            menuStarted = menuStarted || MainMenuStartupRequestsManager::StartupRequestsAreRunning;
            return false;
        });
    }

    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    ScriptedGamePeer peer;
    Engine::Testing::HeadlessWorld world;
};

TEST_F(StartUpOverLoopbackTest, LoadingAuthenticatesAndTheMenuFetchesThePlayerData) {
    peer.SetResponder([](const Models::Message& request) -> std::unique_ptr<Models::Message> {
        if (dynamic_cast<const Models::AuthenticateRequest*>(&request))
            return std::make_unique<Models::AuthenticateResponse>(MakeAuthenticateResponse(AuthenticateResponseResult::OK));
        if (dynamic_cast<const Models::GetPlayerDataRequest*>(&request)) {
            auto reply = std::make_unique<Models::GetPlayerDataResponse>();
            reply->PlayerData = Models::PlayerData{};
            reply->PlayerData->Coin = 1500;
            return reply;
        }
        return nullptr;
    });

    StartClient();
    EXPECT_TRUE(RunUntilTheMenuHasStarted());

    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_EQ(peer.CountReceived("AuthenticateRequest"), 1);
    EXPECT_EQ(peer.CountReceived("GetPlayerDataRequest"), 1);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("PlayerID"), 42);
    EXPECT_EQ(env.Lines(Log::Level::Trace, "status "),
              (std::vector<std::string>{"status connecting... 20", "status connected 40", "status authenticating... 60",
                                        "status authenticated 100"}));

    // An account switch sends the client back to the loading screen: the whole start-up runs again on a
    // fresh connection and the menu is entered a second time.
    Engine::Screens::Load("Loading");
    EXPECT_TRUE(RunUntilTheMenuHasStarted());
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_EQ(peer.CountReceived("AuthenticateRequest"), 2);
    EXPECT_EQ(peer.CountReceived("GetPlayerDataRequest"), 2);

}

TEST_F(StartUpOverLoopbackTest, AnUnansweredAuthenticationIsGivenUpAndTheReconnectAuthenticatesAgain) {
    // The first authentication is never answered; the one after the reconnect is.
    int authentications = 0;
    peer.SetResponder([&authentications](const Models::Message& request) -> std::unique_ptr<Models::Message> {
        if (dynamic_cast<const Models::AuthenticateRequest*>(&request) && ++authentications > 1)
            return std::make_unique<Models::AuthenticateResponse>(MakeAuthenticateResponse(AuthenticateResponseResult::OK));
        if (dynamic_cast<const Models::GetPlayerDataRequest*>(&request)) {
            auto reply = std::make_unique<Models::GetPlayerDataResponse>();
            reply->PlayerData = Models::PlayerData{};
            return reply;
        }
        return nullptr;
    });

    world.SetFrameDelta(0.05f);
    StartClient();
    EXPECT_TRUE(RunUntilTheMenuHasStarted());
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_EQ(peer.CountReceived("AuthenticateRequest"), 2);
    EXPECT_EQ(env.Lines(Log::Level::Warning, "No answer to AuthenticateRequest"),
              (std::vector<std::string>{"No answer to AuthenticateRequest within 15 seconds; connecting again"}));

}

TEST_F(StartUpOverLoopbackTest, APlayerDataRequestCutOffByADropIsSentAgainOnceAfterTheReconnect) {
    // The first player-data request goes unanswered and the connection drops under it.
    std::atomic<int> playerDataRequests{0};
    peer.SetResponder([&](const Models::Message& request) -> std::unique_ptr<Models::Message> {
        if (dynamic_cast<const Models::AuthenticateRequest*>(&request))
            return std::make_unique<Models::AuthenticateResponse>(MakeAuthenticateResponse(AuthenticateResponseResult::OK));
        if (dynamic_cast<const Models::GetPlayerDataRequest*>(&request)) {
            if (++playerDataRequests == 1) {
                peer.DropClients();
                return nullptr;
            }
            auto reply = std::make_unique<Models::GetPlayerDataResponse>();
            reply->PlayerData = Models::PlayerData{};
            reply->PlayerData->Coin = 1500;
            return reply;
        }
        return nullptr;
    });

    StartClient();
    EXPECT_TRUE(RunUntilTheMenuHasStarted());
    EXPECT_EQ(peer.CountReceived("ReconnectRequest"), 1);
    EXPECT_EQ(peer.CountReceived("GetPlayerDataRequest"), 2);
    EXPECT_EQ(env.Count(Log::Level::Debug, "Main menu last done request:GetPlayerData"), 1);
    // A while later nothing more has been sent again.
    for (int frame = 0; frame < 120; ++frame) {
        env.dispatcher.Drain();
        world.StepFrame();
    }
    EXPECT_EQ(peer.CountReceived("GetPlayerDataRequest"), 2);

}

} // namespace
} // namespace Quillmere::Account::Testing
