/*
 * Carries one search from the chosen booster to the switch to the game screen. StartFindMatch runs
 * FindMatch, which waits out the cancel window and then sends the request. The search ends through
 * the server's start event or through a player-back reply, and both fill GameplayNetwork before
 * they start LoadGameScene. Routine handles are stopped before they are reused, so a repeated step
 * replaces the earlier one. With IsInGameplayStart set, Awake and Start take a short path that
 * hooks up no server events.
 */
#include "client/menu/matchmaking/MatchmakingManager.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/transport/request/RequestSender.h"
#include "client/account/connection/ServerManager.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/common/ScreenId.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/menu/common/MenuShellLinks.h"
#include "client/menu/common/WhileAlive.h"
#include "client/menu/matchmaking/MatchMakingPopup.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "client/services/audio/AudioManager.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"

#include <string>

namespace Quillmere::Menu {
namespace {

using Account::ServerManager;
using Services::AudioManager;

// Takes the sound step as a member pointer, so that the check for a missing audio manager stands
// in one place.
void WithAudio(void (AudioManager::*step)()) {
    if (AudioManager* audio = AudioManager::Instance())
        (audio->*step)();
}

} // namespace

void MatchmakingManager::Awake() {
    Slot::Register(this);
    // The flag is read here, so SetViews must have run before the component wakes.
    if (views.IsInGameplayStart)
        return;
    matchStartSubscription = ServerManager::ServerMatchStartEvent.Add(
        WhileAlive(*this, [this](const std::shared_ptr<const Models::MatchStartEvent>& event) {
            if (event)
                OnMatchStartEvent(*event);
        }));
    ServerManager::SendPlayerBackInMatchMaking = WhileAlive(*this, [this] { SendPlayerBackInMatchMaking(); });
}

void MatchmakingManager::Start() {
    // The copy on the match screen fades out the popup that was showing when the menu went.
    if (views.IsInGameplayStart) {
        // The order matters: Show stops a pending close, so calling it second would cancel the
        // outro.
        views.PopUp->Show();
        views.PopUp->Close();
    }
}

void MatchmakingManager::OnDestroy() {
    Slot::Clear(this);
    if (views.IsInGameplayStart)
        return;
    ServerManager::ServerMatchStartEvent.Remove(matchStartSubscription);
    // NOTE: the reconnect hook is left in place: the one set here does nothing once this manager is gone, and
    // the screen's composition may have installed its own since, which must survive this screen's end.
}

void MatchmakingManager::StartFindMatch(std::int32_t booster) {
    boosterID = booster;
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    // The tutorial replaces the search for a player without trophies who has not seen it. The key
    // is written once it has been shown, so the next call with the same trophies goes on to the
    // search.
    if (Account::PlayerPreferences::Trophy() <= 0 && !preferences.HasKey(SeenTutorialKey)) {
        if (ITutorial* tutorial = FindOnScreen(views.Tutorial, *this)) {
            tutorial->Show(true, boosterID);
            preferences.SetInt(SeenTutorialKey, 1);
            return;
        }
        // NOTE: a screen without the tutorial goes straight to the search rather than stopping here for good.
        Log::Warning("No tutorial on this screen; matchmaking goes on without it");
    }
    // Stopping the earlier run also drops a cancel window that is still counting, which would
    // otherwise send a second request.
    StopRoutine(findMatch);
    findMatch = StartRoutine(FindMatch(boosterID));
}

Engine::Routine MatchmakingManager::FindMatch(std::int32_t booster) {
    WithAudio(&AudioManager::StartMatchMaking);
    // The flag is cleared at the start of the run, before the button appears, so an earlier cancel
    // does not block this search.
    isCancelled = false;
    views.PopUp->Show();
    views.CancelBtn->SetActive(true);
    // Cancelling does not stop this routine. After a tap at 1 second it still wakes at 3 seconds,
    // and SendFindMatchRequest then returns because isCancelled is set.
    co_await Engine::WaitMilliseconds(CancelWindowMilliseconds);
    views.CancelBtn->SetActive(false);
    SendFindMatchRequest(booster);
}

void MatchmakingManager::SendFindMatchRequest(std::int32_t booster) {
    if (isCancelled)
        return;
    Models::FindMatchRequest request;
    request.BoosterID = booster;
    Networking::RequestSender::Send(request,
        WhileAlive(*this, [this](const std::shared_ptr<Models::FindMatchResponse>& res) {
            Log::Debug(std::string("<< FindMatchResponse ") + Models::FindMatchResponseResultName(res->Result));
            // A refusal closes the popup and starts no timeout, so there is no player-back check
            // after it.
            if (res->Result != Models::FindMatchResponseResult::OK) {
                views.PopUp->Close();
                WithAudio(&AudioManager::CancelMatchMaking);
                return;
            }
            StopRoutine(timeout);
            // The 12 seconds run from the OK reply, so with the 3-second cancel window the check
            // comes at least 15 seconds after the search began.
            timeout = StartRoutine(CheckTimeout());
        }));
}

Engine::Routine MatchmakingManager::CheckTimeout() {
    co_await Engine::WaitSeconds(TimeoutSeconds);
    // A hidden popup means that nobody is waiting for a match now, so nothing is asked.
    if (views.PopUp->IsActive())
        SendPlayerBackInMatchMaking();
}

void MatchmakingManager::SendPlayerBackInMatchMaking() {
    // Only valid replies reach the handler: an invalid one (no room yet) ends in the request layer, and the
    // search goes on waiting for the start event.
    Networking::RequestSender::Send(Models::PlayerBackRequest{},
        WhileAlive(*this, [this](const std::shared_ptr<Models::PlayerBackResponse>& res) { OnPlayerBackResponse(*res); }));
}

// Does the work of the start event when that event did not arrive: it checks that the player is in
// the room, stores the room and the times, then starts the switch to the game.
void MatchmakingManager::OnPlayerBackResponse(const Models::PlayerBackResponse& res) {
    if (!Match::GameplayNetwork::HoldsPlayer(res.RoomPlayers, Account::PlayerPreferences::PlayerID())) {
        Log::Error("MatchmakingManager: the server's room does not hold this player; the search goes on");
        return;
    }
    Match::GameplayNetwork::RoomPlayers = res.RoomPlayers.value_or(Models::RoomPlayerList{});
    // The start is the local time at which this reply is handled, while the end comes from the
    // server's string through SyncTimeWithServer.
    Match::GameplayNetwork::MatchStartDateTime = Engine::Clock::LocalNow();
    Match::GameplayNetwork::MatchEndDateTime =
        Account::ServerTimeManager::SyncTimeWithServer(res.MatchEndDateTimeString.value_or(""));
    StopRoutine(loadGame);
    loadGame = StartRoutine(LoadGameScene());
}

void MatchmakingManager::OnCancelBtn() {
    isCancelled = true;
    views.CancelBtn->SetActive(false);
    views.PopUp->Close();
    WithAudio(&AudioManager::CancelMatchMaking);
}

void MatchmakingManager::OnMatchStartEvent(const Models::MatchStartEvent& res) {
    if (views.IsInGameplayStart)
        return;
    Log::Debug("<< MatchStartEvent");
    const int ownID = Account::PlayerPreferences::PlayerID();
    // A match the player is not in cannot be played; the search goes on waiting for one that is.
    if (!Match::GameplayNetwork::HoldsPlayer(res.RoomPlayers, ownID)) {
        Log::Error("MatchmakingManager: MatchStartEvent for a room that does not hold this player; ignored");
        return;
    }
    // The player's own entry is skipped, as are entries without info, so that the popup shows the
    // other side.
    if (res.RoomPlayers)
        for (const Models::RoomPlayer& player : *res.RoomPlayers)
            if (player.RoomPlayerInfo && player.RoomPlayerInfo->PlayerID != ownID)
                views.PopUp->SetOpponent(*player.RoomPlayerInfo);
    WithAudio(&AudioManager::SuccessMatchMaking);
    Match::GameplayNetwork::StoreRoom(res);
    // The event and a player-back reply can both get this far. Stopping the earlier wait leaves
    // one pending switch, with its 2 seconds counted afresh.
    StopRoutine(loadGame);
    loadGame = StartRoutine(LoadGameScene());
}

Engine::Routine MatchmakingManager::LoadGameScene() {
    // The event name carries the booster: with boosterID 3 it is "Match:Start:3". It goes out
    // before the wait, so a switch that is restarted sends it again.
    if (auto* analytics = Services::AnalyticsManager::Instance())
        analytics->DesignEvent("Match:Start:" + std::to_string(boosterID));
    co_await Engine::WaitSeconds(LoadGameSeconds);
    LoadScreen(ScreenId::Game);
}

void MatchmakingManager::OnApplicationPause(bool paused) {
    Log::Debug(std::string("[>] OnApplication-Pause:") + (paused ? "True" : "False"));
    // Only a return to the app while the popup is showing goes further; the server manager is then
    // told that the connection was lost.
    if (paused || !views.PopUp->IsActive())
        return;
    if (ServerManager* server = ServerManager::Instance())
        server->ConnectionLost();
}

} // namespace Quillmere::Menu
