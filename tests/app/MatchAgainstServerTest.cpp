// A whole match against the reference server, in one process: the server on a thread of its own with a quick
// match and an early computer opponent, the client's server manager connected to it, the search sent as
// matchmaking sends it, and the --autoplay bot playing the "Game" screen (with the booster the account holds)
// until the result window is closed and the client is back on "MainMenu". The client's frames follow the
// real clock here, because the server's does.

#include "app/client/MatchAutoplay.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/screens/game/GameScreenLayout.h"
#include "engine/scene/Application.h"
#include "engine/scene/Screens.h"
#include "tests/client/account/connection/ConnectionFixture.h"
#include "tests/server/TestSupport.h"

#include <chrono>
#include <thread>

namespace Quillmere::App::Testing {
namespace {

using Account::ServerManager;

class MatchAgainstServerTest : public Account::Testing::ConnectionFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ConnectionFixture::SetUp();
        Networking::ServerProxy::ActiveScreenName = [] { return Engine::Screens::ActiveName(); };
        Screens::GameScreenLayout::Register();
        Engine::Screens::Register("MainMenu", [](Engine::Node& root) { root.CreateChild("Menu"); });
        world.GetClock().UseVirtualNow(Engine::Clock::SystemNow());
        Log::EnableTrace(true);
        startSubscription = ServerManager::ServerMatchStartEvent.Add(
            [](const std::shared_ptr<const Models::MatchStartEvent>& event) {
                // What matchmaking does with the start event.
                Match::GameplayNetwork::StoreRoom(*event);
                Engine::Screens::Load("Game");
            });
    }

    void TearDown() override {
        ServerManager::ServerMatchStartEvent.Remove(startSubscription);
        Log::EnableTrace(false);
        ConnectionFixture::TearDown();
    }

    // Steps frames as long as real time passes, until the condition holds or the real limit is reached.
    bool RunRealTime(const std::function<bool()>& condition, std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto last = std::chrono::steady_clock::now();
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto now = std::chrono::steady_clock::now();
            world.SetFrameDelta(std::chrono::duration<float>(now - last).count());
            last = now;
            world.StepFrame();
        }
        return condition();
    }

    int startSubscription = 0;
};

TEST_P(MatchAgainstServerTest, TheBotPlaysAWholeMatchWithTheBoosterAndEndsBackOnTheMenu) {
    Server::Testing::TemporaryDirectory folder;
    Server::ServerOptions options = Server::Testing::LoopbackOptions(folder.Path());
    options.MatchSeconds = 15;
    options.BotAfterSeconds = 1;
    Server::Testing::RunningServer server(options);
    ASSERT_TRUE(server.Started());
    Log::SetConsole(false);

    Configure([&](Account::ClientSettings& s) {
        s.ConnectToLocalServer = true;
        s.LocalServerPort = server.GamePort();
    });
    ServerManager* manager = BuildManager();
    ASSERT_TRUE(StepUntil([&] { return manager->IsConnectedToServer(); }));
    auto* bot = world->PersistentRoot().CreateChild("MatchAutoplay")->AddComponent<MatchAutoplay>(1);
    bool quit = false;
    const int quitSubscription = Engine::Application::OnQuit().Subscribe([&] { quit = true; });

    // The account: a fresh device, which holds the two starting boosters.
    Models::AuthenticateRequest authenticate;
    authenticate.DeviceID = "match-e2e-" + std::to_string(GetParam());
    authenticate.AppVersion = "0.1.0";
    bool authenticated = false;
    manager->Send(authenticate,
        [&](std::shared_ptr<Models::AuthenticateResponse> res) {
            ASSERT_TRUE(res->PlayerData);
            Engine::Preferences::Shared().SetInt("PlayerID", res->PlayerData->PlayerID);
            if (res->ServerCurrentDateTimeString)
                Account::ServerTimeManager::Initialize(*res->ServerCurrentDateTimeString, Engine::Duration(0));
            authenticated = true;
        });
    ASSERT_TRUE(RunRealTime([&] { return authenticated; }, std::chrono::seconds(5)));

    Models::FindMatchRequest find;
    find.BoosterID = GetParam();
    bool found = false;
    manager->Send(find,
        [&](std::shared_ptr<Models::FindMatchResponse> res) {
            EXPECT_EQ(res->Result, Models::FindMatchResponseResult::OK);
            found = true;
        });
    ASSERT_TRUE(RunRealTime([&] { return Engine::Screens::ActiveName() == "Game"; }, std::chrono::seconds(10)));
    EXPECT_TRUE(found);

    // The match lasts 15 s; the window opens 3 s after its end and the close takes 1 s.
    ASSERT_TRUE(RunRealTime([&] { return quit; }, std::chrono::seconds(40)));
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_EQ(bot->MatchesFinished(), 1);
    EXPECT_EQ(log.CountStartingWith("result "), 1);
    EXPECT_GE(log.Count("Autoplay pressed close on the result window"), 1);
    EXPECT_GE(log.CountStartingWith("Autoplay pressed Dice"), 1);
    EXPECT_EQ(log.CountStartingWith("GameplayNetwork:"), 0);
    EXPECT_EQ(log.CountStartingWith("GameplayController:"), 0);
    Engine::Application::OnQuit().Unsubscribe(quitSubscription);
}

INSTANTIATE_TEST_SUITE_P(StartingBoosters, MatchAgainstServerTest, ::testing::Values(1, 2));

} // namespace
} // namespace Quillmere::App::Testing
