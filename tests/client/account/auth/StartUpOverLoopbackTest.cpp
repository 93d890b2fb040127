// The whole start-up over a real loopback connection: the server manager connects to a scripted game
// server, the loading screen authenticates through the request layer, and the main menu's startup requests
// run, with every status step on the way.

#include "LoadingFixture.h"

#include "client/account/startup/MainMenuLayout.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"

#include <chrono>
#include <thread>

namespace Quillmere::Account::Testing {
namespace {

TEST(StartUpOverLoopbackTest, LoadingAuthenticatesAndTheMenuFetchesThePlayerData) {
    AccountEnvironment env;
    RequestSender::Use(nullptr); // the real path: server manager, request layer, transport
    ScriptedGamePeer peer;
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

    Engine::Testing::HeadlessWorld world;
    Services::LocalizationManager::ResetForTests();
    world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
    ClientSettings settings;
    settings.ConnectToLocalServer = true;
    settings.LocalServerIP = "127.0.0.1";
    settings.LocalServerPort = peer.Port();
    ClientSettings::Use(settings);
    LoadingFlow::ResetBuildMarket();
    MainMenuStartupRequestsManager::StartupRequestsAreRunning = false;
    LoadingScreenLayout::SetConnectionSetup(LoadingScreenLayout::DefaultConnectionSetup());
    LoadingScreenLayout::Register();
    MainMenuLayout::Register();

    Engine::Screens::Load("Loading");
    bool menuStarted = false;
    // Bounded: about ten seconds of real time at most, one millisecond per frame.
    for (int frame = 0; frame < 10000; ++frame) {
        env.dispatcher.Drain();
        world.StepFrame();
        if (Engine::Screens::ActiveName() == "MainMenu" && menuStarted &&
            !MainMenuStartupRequestsManager::StartupRequestsAreRunning)
            break;
        menuStarted = menuStarted || MainMenuStartupRequestsManager::StartupRequestsAreRunning;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_TRUE(menuStarted);
    EXPECT_FALSE(MainMenuStartupRequestsManager::StartupRequestsAreRunning);
    EXPECT_EQ(peer.CountReceived("AuthenticateRequest"), 1);
    EXPECT_EQ(peer.CountReceived("GetPlayerDataRequest"), 1);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("PlayerID"), 42);
    EXPECT_EQ(env.Lines(Log::Level::Trace, "status "),
              (std::vector<std::string>{"status connecting... 20", "status connected 40", "status authenticating... 60",
                                        "status authenticated 100"}));

    LoadingScreenLayout::SetConnectionSetup(nullptr);
    ClientSettings::Reset();
}

} // namespace
} // namespace Quillmere::Account::Testing
