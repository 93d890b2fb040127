#pragma once
// The match screen on the virtual clock: the connection fixture's world and fakes, a server manager connected
// to a scripted game server on loopback, a stored room, analytics and sound recorders, and the "Game" screen's
// layout. Network waits step frames of a tiny delta, so virtual time barely moves while the sockets work;
// timing checks step the virtual clock in frames of 10 ms.

#include "client/match/controller/GameplayController.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/screens/game/GameScreenLayout.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioSystem.h"
#include "platform/analytics/RecordingAnalytics.h"
#include "tests/client/account/connection/ConnectionFixture.h"
#include "tests/client/account/connection/ScriptedGamePeer.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quillmere::Match::Testing {

using Account::Testing::ScriptedGamePeer;

inline constexpr std::int32_t LocalPlayerID = 7;

inline constexpr const char* MatchTable =
    "\"key\",\"english\",\"farsi\"\n"
    "\"gameplay_result_win\",\"You won\",\"FA won\"\n"
    "\"gameplay_result_lose\",\"You lost\",\"FA lost\"\n"
    "\"gameplay_result_draw\",\"Draw\",\"FA draw\"\n"
    "\"gameplay_resign_text\",\"Resign?\",\"FA resign\"\n"
    "\"dialog_popup_server_error\",\"Server error\",\"FA server error\"\n";
inline constexpr std::int32_t OpponentID = 0; // the server's computer player

inline std::vector<Models::TileToken> Tokens(std::initializer_list<std::pair<int, Models::TileToken>> placed) {
    std::vector<Models::TileToken> tokens(24, Models::TileToken::None);
    for (auto [index, token] : placed)
        tokens[static_cast<std::size_t>(index)] = token;
    return tokens;
}

inline Models::PlayerRoundInfo RoundInfo(int die1, int die2, std::vector<Models::TileToken> tokens = Tokens({}),
    int position = 0, int health = 100) {
    Models::PlayerRoundInfo info;
    info.Dices = std::vector<std::int32_t>{die1, die2};
    info.TileTokens = std::move(tokens);
    info.Position = position;
    info.Health = health;
    return info;
}

inline Models::RoomPlayer Player(std::int32_t id, const char* name, std::int32_t booster, int boosterDie, int limit,
    Models::PlayerRoundInfo info) {
    Models::RoomPlayerInfo who;
    who.PlayerID = id;
    who.Username = name;
    who.Avatar = 3;
    who.BoosterID = booster;
    Models::RoomPlayer player(who);
    info.BoosterGameplayProperties = Models::BoosterGameplayProperties{boosterDie, limit};
    player.PlayerRoundInfo = std::move(info);
    return player;
}

class MatchFixture : public Account::Testing::ConnectionFixture {
protected:
    static constexpr float TimingFrame = 0.01f;
    Engine::DateTime Start{2030, 5, 1, 12, 0, 0};

    void SetUp() override {
        ConnectionFixture::SetUp();
        Services::LocalizationManager::UseTableTextForTests(MatchTable);
        localization->SetLanguage(Services::LocalizedLanguage::English);
        world.GetClock().UseVirtualNow(Start);
        Log::EnableTrace(true);
        Engine::Preferences::Shared().SetInt("PlayerID", LocalPlayerID);
        Engine::AudioSystem::Shared().Headless()->Clear();
        analyticsManager = world->PersistentRoot().CreateChild("Analytics")
            ->AddComponent<Services::AnalyticsManager>(&analytics, Models::Market::CafeBazaar);
        analytics.Clear();
        peer.SetResponder([this](const Models::Message& request) { return Answer(request); });
        // A room against the computer: the local player first, the match starting now and lasting a minute.
        StoreRoom({Player(LocalPlayerID, "Me", 1, 6, 3, RoundInfo(3, 4, Tokens({{1, Models::TileToken::Health}}))),
                      Player(OpponentID, "Bot", 2, 5, 2, RoundInfo(2, 5, Tokens({{2, Models::TileToken::Nuke}})))},
            Start, Start + std::chrono::seconds(60));
    }

    void TearDown() override {
        Log::EnableTrace(false);
        ConnectionFixture::TearDown();
    }

    void StoreRoom(Models::RoomPlayerList room, Engine::DateTime start, Engine::DateTime end) {
        GameplayNetwork::RoomPlayers = std::move(room);
        GameplayNetwork::MatchStartDateTime = start;
        GameplayNetwork::MatchEndDateTime = end;
    }

    // Connects the server manager to the scripted server, on the "Game" screen.
    void Connect() {
        screen = "Game";
        Configure([&](Account::ClientSettings& s) {
            s.ConnectToLocalServer = true;
            s.LocalServerPort = peer.Port();
        });
        manager = BuildManager();
        ASSERT_TRUE(StepUntil([&] { return manager->IsConnectedToServer(); }));
        ASSERT_TRUE(peer.WaitForAccepted(1));
    }

    // Builds the match screen on the screen root and runs its first frame (the start sequence begins). The
    // stored room's instants count from Start; connecting has let some virtual time pass, so they are moved
    // by it first: a room that starts "at Start" starts when the screen is built.
    GameplayController* BuildScreen() {
        const Engine::Duration passed = Engine::Clock::LocalNow() - Start;
        GameplayNetwork::MatchStartDateTime = GameplayNetwork::MatchStartDateTime + passed;
        GameplayNetwork::MatchEndDateTime = GameplayNetwork::MatchEndDateTime + passed;
        Start = Start + passed;
        controller = Screens::GameScreenLayout::Build(world.Root());
        network = controller->GetComponent<GameplayNetwork>();
        world.SetFrameDelta(TimingFrame);
        world.StepFrame();
        return controller;
    }

    // Connects and builds the screen, then runs until the match has started.
    void StartMatch() {
        Connect();
        BuildScreen();
        ASSERT_TRUE(StepVirtual(0.05, [&] { return controller->gameStarted; }));
    }

    // Steps frames of TimingFrame for `seconds` of virtual time.
    void Step(double seconds) {
        world.SetFrameDelta(TimingFrame);
        world.StepSeconds(seconds);
    }

    // Steps TimingFrame frames until the condition holds, for at most `seconds` of virtual time.
    bool StepVirtual(double seconds, const std::function<bool()>& condition) {
        world.SetFrameDelta(TimingFrame);
        const int frames = static_cast<int>(seconds / TimingFrame) + 1;
        for (int i = 0; i < frames && !condition(); ++i)
            world.StepFrame();
        return condition();
    }

    // Sends an event from the server and steps tiny frames until `arrived` holds.
    bool SendEvent(const Models::Message& event, const std::function<bool()>& arrived) {
        peer.SendEvent(event);
        return StepUntil(arrived);
    }

    // The next MovePawnEndedResponse's round info (without one the request is answered with none).
    void QueueMovePawnEnded(Models::PlayerRoundInfo info) {
        std::lock_guard lock(scriptMutex);
        movePawnEndedReplies.push_back(std::move(info));
    }
    void SetPlayerBackResponse(Models::PlayerBackResponse reply) {
        std::lock_guard lock(scriptMutex);
        playerBackReply = std::make_shared<Models::PlayerBackResponse>(std::move(reply));
    }

    int Received(const std::string& type) const { return peer.CountReceived(type); }
    bool WaitReceived(const std::string& type, int count) {
        return StepUntil([&] { return peer.CountReceived(type) >= count; });
    }

    // Sounds started since the test began, by clip name.
    int Played(const std::string& clip) const {
        int count = 0;
        for (const auto& record : Engine::AudioSystem::Shared().Headless()->Played())
            if (record.Clip == clip)
                ++count;
        return count;
    }

    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> events;
        for (const auto& event : analytics.Events())
            if (event.What == Platform::RecordedAnalyticsEvent::Kind::Design)
                events.push_back(event.Text);
        return events;
    }

    Platform::RecordingAnalytics analytics;
    Services::AnalyticsManager* analyticsManager = nullptr;
    ScriptedGamePeer peer;
    Account::ServerManager* manager = nullptr;
    GameplayController* controller = nullptr;
    GameplayNetwork* network = nullptr;

private:
    std::unique_ptr<Models::Message> Answer(const Models::Message& request) {
        const std::string type = request.TypeName();
        std::lock_guard lock(scriptMutex);
        if (type == "MovePawnEndedRequest") {
            auto reply = std::make_unique<Models::MovePawnEndedResponse>();
            if (!movePawnEndedReplies.empty()) {
                reply->PlayerRoundInfo = movePawnEndedReplies.front();
                movePawnEndedReplies.erase(movePawnEndedReplies.begin());
            }
            return reply;
        }
        if (type == "PlayerBackRequest") {
            if (playerBackReply)
                return std::make_unique<Models::PlayerBackResponse>(*playerBackReply);
            return std::make_unique<Models::PlayerBackResponse>();
        }
        if (type == "MovePawnRequest")
            return std::make_unique<Models::MovePawnResponse>();
        if (type == "UseNukeRequest")
            return std::make_unique<Models::UseNukeResponse>();
        if (type == "UseBoosterRequest")
            return std::make_unique<Models::UseBoosterResponse>();
        if (type == "ResignRequest")
            return std::make_unique<Models::ResignResponse>();
        return nullptr;
    }

    std::mutex scriptMutex;
    std::vector<Models::PlayerRoundInfo> movePawnEndedReplies;
    std::shared_ptr<Models::PlayerBackResponse> playerBackReply;
};

} // namespace Quillmere::Match::Testing
