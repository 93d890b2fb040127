/*
 * Carries a match between the server and the board: the player's actions go out as requests, and
 * events and replies come back as calls on the controller for one side. StoreRoom has to run
 * before Start, which launches the sequence that finds the local player, waits for the start time,
 * deals the first round and then watches for a missing end. Incoming records are told to
 * MatchTraffic as they arrived and bounded before their contents reach the board. In a replay
 * nothing is subscribed to or sent. The local player is always Side::Down.
 */
#include "client/match/network/GameplayNetwork.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/account/connection/ServerManager.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/common/ScreenId.h"
#include "client/match/boosters/BoosterObject.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/dice/Dice.h"
#include "client/match/board/Pawn.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/network/MatchRecordBounds.h"
#include "client/match/network/MatchTraffic.h"
#include "client/services/popups/BackButtonManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Application.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace Quillmere::Match {
namespace {

using Account::ServerManager;

// Set in Awake and cleared in OnDestroy, so Instance returns null while no adapter is awake.
GameplayNetwork*& LiveAdapter() {
    static GameplayNetwork* live = nullptr;
    return live;
}

// The two dice of a round, or false (logged) when the server sent fewer.
bool ReadDice(const Models::PlayerRoundInfo& info, int& first, int& second) {
    if (!info.Dices || info.Dices->size() < 2) {
        Log::Error("GameplayNetwork: a round without two dice; the roll is skipped");
        return false;
    }
    // Dice past the second are ignored. On the failing path above the outputs keep the caller's
    // values.
    first = (*info.Dices)[0];
    second = (*info.Dices)[1];
    return true;
}

const Models::TileTokenList& TokensOf(const Models::PlayerRoundInfo& info) {
    // A static empty list lets the function return a reference when there are no tokens. Otherwise
    // the reference points into info and must not outlive it.
    static const Models::TileTokenList none;
    return info.TileTokens ? *info.TileTokens : none;
}

} // namespace

// Keeps the room as the server sent it, with both times shifted to the synchronised clock. Nothing
// is bounded yet: StartSequence does that when it uses the values. An event without players leaves
// an empty room, which StartSequence logs.
void GameplayNetwork::StoreRoom(const Models::MatchStartEvent& event) {
    RoomPlayers = event.RoomPlayers.value_or(Models::RoomPlayerList{});
    MatchStartDateTime = Account::ServerTimeManager::SyncTimeWithServer(event.MatchStartDateTimeString.value_or(""));
    MatchEndDateTime = Account::ServerTimeManager::SyncTimeWithServer(event.MatchEndDateTimeString.value_or(""));
}

// A missing room, or a player without info, counts as not holding the player.
bool GameplayNetwork::HoldsPlayer(const std::optional<Models::RoomPlayerList>& room, std::int32_t playerId) {
    return room && std::any_of(room->begin(), room->end(), [playerId](const Models::RoomPlayer& player) {
        return player.RoomPlayerInfo && player.RoomPlayerInfo->PlayerID == playerId;
    });
}

GameplayNetwork* GameplayNetwork::Instance() {
    return LiveAdapter();
}

// Returns null for an index outside the room, so callers can pass the index of a player who may be
// absent: in a room of one, index 1 gives null.
const Models::RoomPlayer* GameplayNetwork::RoomPlayerAt(int index) {
    if (index < 0 || index >= static_cast<int>(RoomPlayers.size()))
        return nullptr;
    return &RoomPlayers[static_cast<std::size_t>(index)];
}

void GameplayNetwork::Awake() {
    LiveAdapter() = this;
    // The hook captures this adapter, so it must not stay set once the adapter is destroyed.
    ServerManager::SendPlayerBackAfterReconnect = [this] { SendPlayerBackAfterReconnect(); };
}

// Lowers the alive flag first, so that a reply arriving later returns before it touches the
// destroyed adapter. The event subscriptions capture this as well and are removed for the same
// reason.
void GameplayNetwork::OnDestroy() {
    *alive = false;
    Engine::Application::SetCloseGuard({});
    Unsubscribe();
    // A newer adapter may have taken over in its own Awake. Its pointer and reconnect hook must
    // survive the older one's destruction, so they are cleared only by their owner.
    if (LiveAdapter() == this) {
        LiveAdapter() = nullptr;
        ServerManager::SendPlayerBackAfterReconnect = nullptr;
    }
}

void GameplayNetwork::Start() {
    // Closing the window in the middle of a match asks first, as the back key on the menu does.
    Engine::Application::SetCloseGuard([] { Services::BackButtonManager::AskToQuit(); });
    // Told before StartSequence bounds the list, so the traffic gets the players as they were
    // stored. The times are not filled in.
    Models::MatchStartEvent room;
    room.RoomPlayers = RoomPlayers;
    MatchTraffic::Tell(TrafficKind::Room, room);
    StartRoutine(StartSequence());
}

// Each id is kept at a fixed index that Unsubscribe pairs with the same event, so a change to the
// order here must be made there too. Null events are dropped before they reach a handler.
void GameplayNetwork::Subscribe() {
    subscriptions[0] = ServerManager::ServerMovePawnEvent.Add(
        [this](const std::shared_ptr<const Models::OpponentMovePawnEvent>& res) { if (res) OnMovePawnEvent(*res); });
    subscriptions[1] = ServerManager::ServerMovePawnEndedEvent.Add(
        [this](const std::shared_ptr<const Models::OpponentMovePawnEndedEvent>& res) { if (res) OnMovePawnEndedEvent(*res); });
    subscriptions[2] = ServerManager::ServerPlayerStatusUpdatedEvent.Add(
        [this](const std::shared_ptr<const Models::PlayerStatusUpdatedEvent>& res) { if (res) OnPlayerStatusUpdatedEvent(*res); });
    subscriptions[3] = ServerManager::ServerBoosterActivatedEvent.Add(
        [this](const std::shared_ptr<const Models::BoosterActivatedEvent>& res) { if (res) OnUseBoosterEvent(*res); });
    subscriptions[4] = ServerManager::ServerMatchEndEvent.Add(
        [this](const std::shared_ptr<const Models::MatchEndEvent>& res) { if (res) OnMatchEndEvent(*res); });
}

void GameplayNetwork::Unsubscribe() {
    // Zero marks the ids as released, which makes a second call do nothing.
    if (subscriptions[0] == 0)
        return;
    ServerManager::ServerMovePawnEvent.Remove(subscriptions[0]);
    ServerManager::ServerMovePawnEndedEvent.Remove(subscriptions[1]);
    ServerManager::ServerPlayerStatusUpdatedEvent.Remove(subscriptions[2]);
    ServerManager::ServerBoosterActivatedEvent.Remove(subscriptions[3]);
    ServerManager::ServerMatchEndEvent.Remove(subscriptions[4]);
    for (int& id : subscriptions)
        id = 0;
}

Engine::Routine GameplayNetwork::StartSequence() {
    // A stored match played back hears nothing from the server: its playback feeds the stored events.
    if (!MatchTraffic::Replaying())
        Subscribe();
    // Bounded once here, before names, boosters, dice or tokens are read from the list for the
    // board.
    RoomPlayers = Bounds::Bounded(std::move(RoomPlayers));
    gamePlay = GetComponent<GameplayController>();
    // A replay can bring its own player id, so the board is seen from the side of the player it
    // was stored for, whoever is signed in now.
    playerID = MatchTraffic::ReplayPlayerID.value_or(Account::PlayerPreferences::PlayerID());
    const Models::RoomPlayer* secondPlayer = RoomPlayerAt(1);
    isSecondPlayerBot = secondPlayer && secondPlayer->IsBot();
    if (RoomPlayers.size() < 2)
        Log::Error("GameplayNetwork: the stored room holds " + std::to_string(RoomPlayers.size()) +
                   " players instead of two");

    std::int32_t boosterId = 0;
    std::int32_t enemyBoosterId = 0;
    // At most two players are read. The one with the local id goes to the lower side and sets
    // playerIndex: with local id 7 and a room of 5 and 7, player 5 is shown above and playerIndex
    // becomes 1.
    for (std::size_t i = 0; i < RoomPlayers.size() && i < 2; ++i) {
        const Models::RoomPlayer& player = RoomPlayers[i];
        const Models::RoomPlayerInfo info = player.RoomPlayerInfo.value_or(Models::RoomPlayerInfo{});
        const bool isMe = info.PlayerID == playerID;
        if (gamePlay) {
            if (GameplayUi* ui = gamePlay->Ui(isMe ? Side::Down : Side::Up))
                ui->SetPlayer(info.Username.value_or(""), info.Avatar);
        }
        if (isMe) {
            playerIndex = static_cast<int>(i);
            boosterId = info.BoosterID;
        } else {
            enemyBoosterId = info.BoosterID;
        }
    }
    if (!gamePlay) {
        Log::Error("GameplayNetwork: no GameplayController on the adapter's node");
        co_return;
    }

    // Any missing link, from the player down to the properties, gives default properties, so
    // SetBoosters gets a value for both sides even in a short room.
    auto propertiesOf = [](const Models::RoomPlayer* player) {
        if (player && player->PlayerRoundInfo && player->PlayerRoundInfo->BoosterGameplayProperties)
            return *player->PlayerRoundInfo->BoosterGameplayProperties;
        return Models::BoosterGameplayProperties{};
    };
    gamePlay->SetBoosters(boosterId, propertiesOf(RoomPlayerAt(playerIndex)), enemyBoosterId,
        propertiesOf(RoomPlayerAt(OtherIndex())));

    // A game that is already running gets no start banner and no first deal; the timer and the
    // watch below are not started from here either.
    if (gamePlay->gameStarted) {
        co_return;
    }
    if (TopCanvas* canvas = TopCanvas::Instance())
        canvas->ShowStartAnim();

    const Engine::DateTime now = MatchTraffic::Now();
    // The start is bounded against the current time before the difference is narrowed to an int of
    // milliseconds. A start 2.5 s ahead waits 2500 ms; one in the past does not wait at all.
    const Engine::DateTime start = Bounds::BoundedStart(MatchStartDateTime, now);
    if (now < start) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(start - now);
        co_await Engine::WaitMilliseconds(static_cast<int>(wait.count()));
    }
    // The clock is read again, because the wait above has moved it on since now was taken.
    SetMatchEnd(Bounds::BoundedEnd(MatchEndDateTime, MatchTraffic::Now()));
    for (std::size_t i = 0; i < RoomPlayers.size() && i < 2; ++i) {
        const Models::RoomPlayer& player = RoomPlayers[i];
        if (!player.PlayerRoundInfo) {
            Log::Error("GameplayNetwork: a room player without round info; its board stays empty");
            continue;
        }
        const bool isMe = player.RoomPlayerInfo && player.RoomPlayerInfo->PlayerID == playerID;
        const Side side = isMe ? Side::Down : Side::Up;
        const Models::PlayerRoundInfo& info = *player.PlayerRoundInfo;
        int first = 0, second = 0;
        // A round without two dice loses only its roll; its tiles are still set below.
        if (ReadDice(info, first, second))
            gamePlay->RollDice(side, first, second, info.BoosterChargeAmount, false);
        gamePlay->SetTileTokens(side, TokensOf(info), true, false);
    }
    // Raised only after both boards are dealt, and before the watch for the end begins.
    gamePlay->gameStarted = true;
    StartRoutine(WatchForMissingEnd());
}

// Sets the visible timer and the moment when the end counts as overdue. The grace runs from the
// later of end and now: an end 60 s ahead is overdue at 60 s plus the grace, while one 5 s past
// still gets the full grace from now. Both callers check gamePlay first, since it is used here
// without a test.
void GameplayNetwork::SetMatchEnd(const Engine::DateTime& end) {
    gamePlay->SetTimer(end);
    const Engine::DateTime now = MatchTraffic::Now();
    overdueAt = (end > now ? end : now) + std::chrono::milliseconds(static_cast<int>(MatchEndGraceSeconds * 1000));
}

Engine::Routine GameplayNetwork::WatchForMissingEnd() {
    // NOTE: a server that never sends the end event (or a start event for a match it never plays) would
    // otherwise leave the player on a board where nothing moves, for the rest of the run.
    while (!gamePlay->gameEnded) {
        // The condition reads overdueAt afresh each time, so a reply that moves the match's end
        // also moves a wait already in progress.
        co_await Engine::WaitUntil([this] { return gamePlay->gameEnded || MatchTraffic::Now() >= overdueAt; });
        if (gamePlay->gameEnded)
            co_return;
        // The limit counts asks, not waits: with a limit of 3, the fourth overdue moment in a row
        // leaves the match.
        if (overdueAsks >= MaxOverdueAsks) {
            Log::Warning("GameplayNetwork: the server has not ended the match, nor said where it is; back to the menu");
            LeaveMatchThatIsGone();
            co_return;
        }
        ++overdueAsks;
        Log::Warning("GameplayNetwork: no MatchEndEvent " + std::to_string(static_cast<int>(MatchEndGraceSeconds)) +
                     " s past the match's end; asking the server where the match is");
        // Pushed on before asking, so the server has a whole grace period to answer. With the old
        // moment left in place the next wait would end at once and use up the asks.
        overdueAt = MatchTraffic::Now() +
            std::chrono::milliseconds(static_cast<int>(MatchEndGraceSeconds * 1000));
        PlayerBack();
    }
}

void GameplayNetwork::LeaveMatchThatIsGone() {
    // A match that has already ended is refused as well, since the server has closed it; its result is still
    // to be shown, and the result window's close button leaves for the menu.
    if (gamePlay && gamePlay->gameEnded) {
        Log::Warning("GameplayNetwork: the server holds no match for this player any more; the match has "
                     "ended, so its result stays on screen");
        return;
    }
    Log::Warning("GameplayNetwork: the server holds no match for this player any more; back to the menu");
    LoadScreen(ScreenId::MainMenu);
}

// The local pawn moves at once, without waiting for the server. In a replay the move and its
// record still happen, and only the sending is left out.
void GameplayNetwork::MovePawn(int diceIndex) {
    if (!gamePlay || gamePlay->gameEnded)
        return;
    gamePlay->MovePawn(Side::Down, diceIndex);
    Models::MovePawnRequest request;
    request.DiceIndex = diceIndex;
    MatchTraffic::Tell(TrafficKind::Request, request);
    if (MatchTraffic::Replaying())
        return;
    if (ServerManager* manager = ServerManager::Instance())
        manager->Send(request, nullptr);
}

// Reports that the local pawn has arrived; the reply brings this side's next dice and tiles
// through the two-argument overload.
void GameplayNetwork::MovePawnEnded() {
    // A stored match's reply comes from the store at the moment it once arrived.
    if (!gamePlay || gamePlay->gameEnded || MatchTraffic::Replaying())
        return;
    ServerManager* manager = ServerManager::Instance();
    if (!manager)
        return;
    MatchTraffic::Tell(TrafficKind::Request, Models::MovePawnEndedRequest{});
    // The callback holds only a weak pointer to the flag, so a pending reply does not keep it
    // alive.
    std::weak_ptr<bool> life = alive;
    manager->Send(Models::MovePawnEndedRequest{},
        [this, life](std::shared_ptr<Models::MovePawnEndedResponse> reply) {
            // Tested before any member is used, since the reply may come after the adapter is
            // gone. An empty reply is dropped and the board keeps its state.
            if (life.expired() || !*life.lock() || !reply)
                return;
            OnMovePawnEndedResponse(*reply);
        });
}

void GameplayNetwork::OnMovePawnEndedResponse(const Models::MovePawnEndedResponse& reply) {
    MatchTraffic::Tell(TrafficKind::Reply, reply);
    MovePawnEnded(Side::Down, Bounds::Bounded(reply.PlayerRoundInfo));
}

// Shared by the local player's reply and the opponent's event: it rolls the side's next dice and
// then lays its tiles. It does nothing without round info or after the game has ended, so a late
// answer cannot start another round.
void GameplayNetwork::MovePawnEnded(Side side, const std::optional<Models::PlayerRoundInfo>& playerRoundInfo) {
    if (!playerRoundInfo || !gamePlay || gamePlay->gameEnded)
        return;
    const Models::PlayerRoundInfo& info = *playerRoundInfo;
    int first = 0, second = 0;
    if (ReadDice(info, first, second))
        gamePlay->RollDice(side, first, second, info.BoosterChargeAmount, false);
    gamePlay->SetTileTokens(side, TokensOf(info), false, false);

    // The other side's dice lock lets go once the server reports this side's first die free again.
    const Side other = OtherSide(side);
    // The lock belongs to the side opposite the one it holds: when the lower side's info reports
    // its first die free, it is the upper side's booster that ends.
    BoosterObject* lock = gamePlay->BoosterObjectOf(other);
    if (lock && lock->BoosterID() == 1 && !info.IsFirstDiceLocked) {
        if (Dice* dice = gamePlay->DiceOf(side))
            dice->IsActivatingDice1TaskRunning = true;
        gamePlay->EndBooster(other);
    }
}

// For requests whose outcome is not taken from a direct reply. The request is told to MatchTraffic
// even in a replay, where it is not sent.
template <Models::RequestRecord T>
void GameplayNetwork::SendWithoutReply(const T& request) {
    MatchTraffic::Tell(TrafficKind::Request, request);
    if (MatchTraffic::Replaying())
        return;
    if (ServerManager* manager = ServerManager::Instance())
        manager->Send(request, nullptr);
}

void GameplayNetwork::UseNuke() { SendWithoutReply(Models::UseNukeRequest{}); }

// Starts nothing on the board: the booster begins when the server's activation event names this
// player, in OnUseBoosterEvent.
void GameplayNetwork::UseBooster() { SendWithoutReply(Models::UseBoosterRequest{}); }

// Only tells the server; the board ends the game when OnMatchEndEvent arrives.
void GameplayNetwork::Resign() { SendWithoutReply(Models::ResignRequest{}); }

// Asks the server for the whole state of the match, used on return from a pause and when the end
// is overdue. The first callback applies the state; the second handles a request that brought
// none.
void GameplayNetwork::PlayerBack() {
    ServerManager* manager = ServerManager::Instance();
    if (!manager || MatchTraffic::Replaying())
        return;
    MatchTraffic::Tell(TrafficKind::Request, Models::PlayerBackRequest{});
    std::weak_ptr<bool> life = alive;
    manager->Send(Models::PlayerBackRequest{},
        [this, life](std::shared_ptr<Models::PlayerBackResponse> reply) {
            if (life.expired() || !*life.lock() || !reply)
                return;
            OnPlayerBackResponse(*reply);
        },
        [this, life] {
            // A server that restarted holds no match for the player any more: there is nothing left to play or
            // to wait for, so the player goes back to the menu, whose startup requests show what the server kept.
            if (life.expired() || !*life.lock())
                return;
            LeaveMatchThatIsGone();
        });
}

void GameplayNetwork::OnMovePawnEvent(const Models::OpponentMovePawnEvent& raw) {
    MatchTraffic::Tell(TrafficKind::Event, raw);
    Log::Debug("<< OnMovePawnEvent");
    // The dice index is bounded before the controller uses it to pick a die.
    const Models::OpponentMovePawnEvent res = Bounds::Bounded(raw);
    if (gamePlay)
        gamePlay->MovePawn(Side::Up, res.DiceIndex);
}

void GameplayNetwork::OnMovePawnEndedEvent(const Models::OpponentMovePawnEndedEvent& res) {
    MatchTraffic::Tell(TrafficKind::Event, res);
    Log::Debug("<< OnMovePawnEndedEvent");
    const std::optional<Models::PlayerRoundInfo> info = Bounds::Bounded(res.PlayerRoundInfo);
    MovePawnEnded(Side::Up, info);
    // Set after the new dice and tiles, so the server's position has the last word over where the
    // local animation left the pawn.
    if (gamePlay && info)
        gamePlay->ForceSetPawnPos(Side::Up, info->Position);
}

// The flag passed along tells the controller whether the status is the local player's; any other
// id counts as the opponent's.
void GameplayNetwork::OnPlayerStatusUpdatedEvent(const Models::PlayerStatusUpdatedEvent& res) {
    MatchTraffic::Tell(TrafficKind::Event, res);
    if (gamePlay)
        gamePlay->UpdatePlayerStatus(Bounds::Bounded(res), res.PlayerID == playerID);
}

void GameplayNetwork::OnUseBoosterEvent(const Models::BoosterActivatedEvent& raw) {
    MatchTraffic::Tell(TrafficKind::Event, raw);
    Log::Debug("<< OnUseBoosterEvent");
    const Models::BoosterActivatedEvent res = Bounds::Bounded(raw);
    if (!gamePlay)
        return;
    const Side side = res.PlayerID != playerID ? Side::Up : Side::Down;
    // With the local player at index 1, an activation by that player reads entry 1 and one by the
    // opponent reads the other entry.
    const int index = side == Side::Up ? OtherIndex() : playerIndex;
    // NOTE: the list is in room order; one shorter than the room would leave the side without its new state.
    if (!res.PlayersRoundInfo || index >= static_cast<int>(res.PlayersRoundInfo->size())) {
        Log::Error("GameplayNetwork: BoosterActivatedEvent without the round info at index " + std::to_string(index) +
                   "; the activation is skipped");
        return;
    }
    gamePlay->StartBooster(side, (*res.PlayersRoundInfo)[static_cast<std::size_t>(index)]);
}

void GameplayNetwork::OnMatchEndEvent(const Models::MatchEndEvent& res) {
    MatchTraffic::Tell(TrafficKind::Event, res);
    Log::Debug(std::string("<< EndGameEvent Res:") + Models::GameResultName(res.Result));
    // The match is over, so closing the window no longer asks first, even while the result is on
    // screen.
    Engine::Application::SetCloseGuard({});
    if (auto* dialog = Services::DialogPopupManager::Instance())
        dialog->DisableLoadingUI();
    if (gamePlay)
        gamePlay->EndGame(Bounds::Bounded(res));
}

void GameplayNetwork::OnApplicationPause(bool paused) {
    Log::Debug(std::string("[>] OnApplication-Pause:") + (paused ? "True" : "False"));
    // Only the change from paused to running asks for the state: true then false sends one
    // request, and a repeated false sends none.
    if (isPaused && !paused)
        PlayerBack();
    isPaused = paused;
}

// Brings the board back in line with the server: first whether the match still exists, then its
// end time, then each player's booster lock, dice, tiles and remaining state.
void GameplayNetwork::OnPlayerBackResponse(const Models::PlayerBackResponse& raw) {
    if (!gamePlay)
        return;
    MatchTraffic::Tell(TrafficKind::Reply, raw);
    const Models::PlayerBackResponse reply = Bounds::Bounded(raw);
    // Asked because the end is overdue, a room without the player is the server saying there is no match.
    if (overdueAsks > 0 && !HoldsPlayer(reply.RoomPlayers, playerID)) {
        LeaveMatchThatIsGone();
        return;
    }
    const Engine::DateTime now = MatchTraffic::Now();
    const Engine::DateTime end = Bounds::BoundedEnd(
        Account::ServerTimeManager::SyncTimeWithServer(reply.MatchEndDateTimeString.value_or("")), now);
    // Only a clock that runs again puts the match back in time; an end that stays past keeps counting asks.
    if (end > now)
        overdueAsks = 0;
    // An end still in the past earns one more grace period from now, after which the watch makes
    // its next ask.
    SetMatchEnd(end);
    if (!reply.RoomPlayers)
        return;
    for (const Models::RoomPlayer& player : *reply.RoomPlayers) {
        if (!player.PlayerRoundInfo) {
            Log::Error("GameplayNetwork: PlayerBackResponse holds a player without round info; skipped");
            continue;
        }
        const bool isMe = player.RoomPlayerInfo && player.RoomPlayerInfo->PlayerID == playerID;
        const Side side = isMe ? Side::Down : Side::Up;
        const Models::PlayerRoundInfo& info = *player.PlayerRoundInfo;
        // A locked first die means the opponent's booster is active, so the booster object is made
        // for the opposite side, the one MovePawnEnded later ends it on.
        if (info.IsFirstDiceLocked)
            gamePlay->MakeBoosterObject(isMe ? Side::Up : Side::Down);
        int first = 0, second = 0;
        // The last argument is true only on this path; the first deal and ordinary rounds pass
        // false.
        if (ReadDice(info, first, second))
            gamePlay->RollDice(side, first, second, info.BoosterChargeAmount, true);
        gamePlay->SetTileTokens(side, TokensOf(info), false, true);
        gamePlay->SetPlayerInfoAfterPlayerback(side, info);
    }
}

} // namespace Quillmere::Match
