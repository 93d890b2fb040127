#pragma once
// The requests that fill the main menu when it opens, run as a small job queue: sequential entries run
// alone and in order, non-sequential ones behind them together (at most seven in flight), and a final job
// takes the loading indicator down once every other job has reported.

#include "client/account/startup/ServerRequest.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "messages/ConnectionMessages.h"

#include <vector>

namespace Quillmere::Account {

class IBoosterCollection;
class IMenuHeader;
class IProgressionRoad;
class IWheelOfFortuneSection;

class MainMenuStartupRequestsManager : public Engine::Component {
public:
    // The parts of the main menu the player data goes to. Parts the layout leaves unset are looked up on
    // the screen when the data arrives; parts the screen lacks are skipped.
    struct Receivers {
        IMenuHeader* Header = nullptr;
        IBoosterCollection* Boosters = nullptr;
        IWheelOfFortuneSection* WheelSection = nullptr;
        IProgressionRoad* ProgressionRoad = nullptr;
    };

    static constexpr int ConcurrentRequestsLimit = 7;

    // True from the start of the queue until the finishing job ends.
    static inline bool StartupRequestsAreRunning = false;
    // The manager of the current main menu, or null.
    using Slot = Engine::SingletonSlot<MainMenuStartupRequestsManager, Engine::SingletonPolicy::KeepLatest>;
    static MainMenuStartupRequestsManager* Instance() { return Slot::Instance(); }

    void SetReceivers(const Receivers& value) { receivers = value; }
    // Adds an entry to the queue that the next start builds; the finishing entry always stays last.
    void AddRequest(ServerRequest request);

    // A job reports that it has finished.
    void OnRequestIsDone(RequestNames DoneRequest);

    const std::vector<ServerRequest>& RemainedRequests() const { return remainedRequests; }
    const std::vector<ServerRequest>& ExecutingRequests() const { return executingRequests; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BuildQueue();
    void RunPass();
    void GetPlayerDataJob();
    void FinishJob();
    Engine::Routine FinishRoutine();
    void DistributePlayerData(const Models::PlayerData& playerData);
    static void SetLoadingShown(bool shown);

    std::vector<ServerRequest> addedRequests;
    std::vector<ServerRequest> remainedRequests;
    std::vector<ServerRequest> executingRequests;
    int concurrentRequestsLimit = ConcurrentRequestsLimit;
    Receivers receivers;
    Engine::RoutineHandle finishRoutine;
    bool ownsRunningFlag = false;
};

} // namespace Quillmere::Account
