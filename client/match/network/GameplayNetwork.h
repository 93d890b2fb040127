#pragma once
// The match screen's only link to the server: turns the server's match events into controller calls for the
// right side of the board, sends the player's few match requests and resynchronises the whole board after a
// return from the background or a reconnect. Sits on the same node as the GameplayController.
//
// The room of a starting match crosses the screen switch in the static fields below: matchmaking writes them
// before it loads "Game", and the adapter reads them when the screen starts.

#include "client/match/network/Side.h"
#include "engine/scene/Component.h"
#include "engine/time/Clock.h"
#include "messages/MatchMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quillmere::Match {

class GameplayController;

class GameplayNetwork : public Engine::Component {
public:
    // A match whose end event has not come this long after its clock ran out is asked after (player-back);
    // after this many unanswered or empty asks the client leaves for the menu.
    static constexpr float MatchEndGraceSeconds = 10;
    static constexpr int MaxOverdueAsks = 3;

    // The room as matchmaking received it, in the server's order, and the match's two instants in the local
    // clock. They outlive the screen switch from the menu.
    static inline Models::RoomPlayerList RoomPlayers;
    static inline Engine::DateTime MatchStartDateTime;
    static inline Engine::DateTime MatchEndDateTime;
    // True when the entry at index 1 of RoomPlayers is the computer (PlayerID 0); index 0 is never looked at.
    static bool IsSecondPlayerBot() { return isSecondPlayerBot; }

    // Whether a room from the server holds the player with this id.
    static bool HoldsPlayer(const std::optional<Models::RoomPlayerList>& room, std::int32_t playerId);

    // Stores a MatchStartEvent's room and instants (matchmaking's step before it switches to "Game").
    static void StoreRoom(const Models::MatchStartEvent& event);

    // The live adapter of the match screen, or null.
    static GameplayNetwork* Instance();

    // Requests. None has a failure handler: a lost connection ends in the player-back resynchronisation.
    void MovePawn(int diceIndex);
    void MovePawnEnded();
    void UseNuke();
    void UseBooster();
    void Resign();
    void PlayerBack();
    // The reconnect flow's step once a reconnect succeeds on the "Game" screen.
    void SendPlayerBackAfterReconnect() { PlayerBack(); }

    // Applies a side's new state after a walk (own reply or the opponent's event).
    void MovePawnEnded(Side side, const std::optional<Models::PlayerRoundInfo>& playerRoundInfo);

    // The server's events, as subscribed on ServerManager's static match events. Each record is bounded
    // (MatchRecordBounds) before anything of it is used.
    void OnMovePawnEvent(const Models::OpponentMovePawnEvent& raw);
    void OnMovePawnEndedEvent(const Models::OpponentMovePawnEndedEvent& res);
    void OnPlayerStatusUpdatedEvent(const Models::PlayerStatusUpdatedEvent& res);
    void OnUseBoosterEvent(const Models::BoosterActivatedEvent& raw);
    void OnMatchEndEvent(const Models::MatchEndEvent& res);
    // The reply to the player's own end of a walk: the side's next dice and tiles.
    void OnMovePawnEndedResponse(const Models::MovePawnEndedResponse& reply);
    // The full resynchronisation from a PlayerBackResponse.
    void OnPlayerBackResponse(const Models::PlayerBackResponse& raw);

    // State, for the controller, the result window and tests.
    int PlayerIndex() const { return playerIndex; }
    int OtherIndex() const { return (playerIndex + 1) % 2; }
    std::int32_t PlayerID() const { return playerID; }
    bool IsPaused() const { return isPaused; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    // Tells the request to the match's listener and sends it, unless a stored match is playing.
    template <Models::RequestRecord T>
    void SendWithoutReply(const T& request);
    Engine::Routine StartSequence();
    // Runs from the start of play until the end event: asks the server once the end is overdue, and leaves a
    // match the server no longer holds.
    Engine::Routine WatchForMissingEnd();
    void SetMatchEnd(const Engine::DateTime& end);
    // The server holds no match for the player: the menu, unless a result is already on screen.
    void LeaveMatchThatIsGone();
    void Subscribe();
    void Unsubscribe();
    // The room player at `index`, or null when the room is shorter (logged).
    static const Models::RoomPlayer* RoomPlayerAt(int index);

    static inline bool isSecondPlayerBot = false;

    std::int32_t playerID = 0;
    GameplayController* gamePlay = nullptr;
    bool isPaused = false;
    int playerIndex = 0;
    Engine::DateTime overdueAt;
    int overdueAsks = 0;
    int subscriptions[5] = {};
    // Replies may arrive after the screen is gone; they check this first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace Quillmere::Match
