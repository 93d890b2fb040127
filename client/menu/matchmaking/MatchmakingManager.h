#pragma once
// Takes the player from the menu into a match: the first-run tutorial, the waiting popup with a 3-second
// window to cancel before anything is sent, FindMatchRequest, the server's MatchStartEvent (or, 12 seconds
// after an OK reply, a player-back check), the room handed to the match screen, and the switch to "Game".
// The "Game" screen carries a copy that only plays the popup's outro over the new board.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/time/Routine.h"
#include "messages/MatchMessages.h"

#include <cstdint>
#include <memory>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class ITutorial;
class MatchMakingPopup;

class MatchmakingManager : public Engine::Component {
public:
    using Slot = Engine::SingletonSlot<MatchmakingManager, Engine::SingletonPolicy::KeepLatest>;

    struct Views {
        bool IsInGameplayStart = false;
        MatchMakingPopup* PopUp = nullptr;
        Engine::Node* CancelBtn = nullptr;
        Engine::Nullable<ITutorial> Tutorial; // null: the screen's tutorial, if any
    };

    static constexpr int CancelWindowMilliseconds = 3000;
    static constexpr float TimeoutSeconds = 12;
    static constexpr float LoadGameSeconds = 2;
    static constexpr const char* SeenTutorialKey = "SeenTutorial";

    static MatchmakingManager* Instance() { return Slot::Instance(); }

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "MatchmakingManager");
        views = value;
    }

    void StartFindMatch(std::int32_t boosterID);
    void OnCancelBtn();
    void SendFindMatchRequest(std::int32_t boosterID);
    void OnMatchStartEvent(const Models::MatchStartEvent& res);
    void SendPlayerBackInMatchMaking();

    std::int32_t BoosterID() const { return boosterID; }
    bool IsCancelled() const { return isCancelled; }
    bool IsInGameplayStart() const { return views.IsInGameplayStart; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    Engine::Routine FindMatch(std::int32_t boosterID);
    Engine::Routine CheckTimeout();
    Engine::Routine LoadGameScene();
    void OnPlayerBackResponse(const Models::PlayerBackResponse& res);

    Views views;
    std::int32_t boosterID = 0;
    bool isCancelled = false;
    int matchStartSubscription = 0;
    Engine::RoutineHandle findMatch;
    Engine::RoutineHandle timeout;
    Engine::RoutineHandle loadGame;
};

} // namespace Quillmere::Menu
