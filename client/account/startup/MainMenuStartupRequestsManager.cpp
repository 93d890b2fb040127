/*
 * Start builds the queue and makes the first call to OnRequestIsDone; from then on the reports
 * drive it. A report takes its entry off the lists and calls RunPass, which starts what may run
 * next. remainedRequests holds the entries that have not reported yet, and executingRequests holds
 * those of them already started, so a finished entry has to leave both. The player data reply is
 * bounded and handed to the menu's parts before its job reports. StartupRequestsAreRunning gates
 * the whole cycle: while it is down, a report starts nothing.
 */
#include "client/account/startup/MainMenuStartupRequestsManager.h"

#include "client/account/startup/MenuDataBounds.h"
#include "client/transport/request/RequestSender.h"
#include "client/account/startup/IBoosterCollection.h"
#include "client/account/startup/IMenuHeader.h"
#include "client/account/startup/IProgressionRoad.h"
#include "client/account/startup/IWheelOfFortuneSection.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Quillmere::Account {
namespace {

// Equality includes the job's identity, so two entries with the same name and type but separately
// made jobs count as different.
bool Contains(const std::vector<ServerRequest>& list, const ServerRequest& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

void RemoveFirst(std::vector<ServerRequest>& list, const ServerRequest& entry) {
    const auto it = std::find(list.begin(), list.end(), entry);
    if (it != list.end())
        list.erase(it);
}

// The part set by the layout, or the first one on the screen.
template <class T>
T* Receiver(T* configured, const Engine::Component& owner) {
    if (configured)
        return configured;
    // Without a world there is no screen to search, and the null result makes the caller skip that
    // part.
    Engine::World* world = owner.GetWorld();
    return world ? world->ScreenRoot().GetComponentInChildren<T>(true) : nullptr;
}

} // namespace

void MainMenuStartupRequestsManager::Awake() {
    Slot::Register(this);
}

void MainMenuStartupRequestsManager::OnDestroy() {
    Slot::Clear(this);
    // A menu left before its startup finished must not leave the flag standing for the next screen.
    if (ownsRunningFlag)
        StartupRequestsAreRunning = false;
}

void MainMenuStartupRequestsManager::AddRequest(ServerRequest request) {
    addedRequests.push_back(std::move(request));
}

void MainMenuStartupRequestsManager::Start() {
    BuildQueue();
    Log::Debug("---------------------> Started MainMenu startup requests <---------------------");
    SetLoadingShown(true);
    // The flag must be up before the report below, or OnRequestIsDone would just hide the loading
    // indicator and start nothing.
    StartupRequestsAreRunning = true;
    ownsRunningFlag = true;
    // Start is exempt from the removal in OnRequestIsDone, so this call takes nothing off the
    // queue and simply sets off the first pass.
    OnRequestIsDone(RequestNames::Start);
}

void MainMenuStartupRequestsManager::BuildQueue() {
    remainedRequests.clear();
    executingRequests.clear();
    remainedRequests.push_back(
        ServerRequest{RequestNames::GetPlayerData, RequestType::Sequential, StartupJob([this] { GetPlayerDataJob(); })});
    remainedRequests.insert(remainedRequests.end(), addedRequests.begin(), addedRequests.end());
    // Sequential is 0 and NonSequential is 1, so sequential entries move to the front, and the
    // stable sort keeps the order of adding within each type. Added entries N1, S1, N2 give the
    // queue GetPlayerData, S1, N1, N2.
    std::stable_sort(remainedRequests.begin(), remainedRequests.end(),
                     [](const ServerRequest& a, const ServerRequest& b) { return a.Type < b.Type; });
    // Appended after the sort because Finish is itself sequential and would otherwise land ahead
    // of the non-sequential entries.
    remainedRequests.push_back(
        ServerRequest{RequestNames::Finish, RequestType::Sequential, StartupJob([this] { FinishJob(); })});
}

void MainMenuStartupRequestsManager::OnRequestIsDone(RequestNames DoneRequest) {
    // A report that arrives when no startup is running must not start jobs; it just makes sure the
    // indicator is hidden.
    if (!StartupRequestsAreRunning) {
        SetLoadingShown(false);
        return;
    }
    if (DoneRequest != RequestNames::Start) {
        const auto it = std::find_if(remainedRequests.begin(), remainedRequests.end(),
                                     [DoneRequest](const ServerRequest& entry) { return entry.RequestName == DoneRequest; });
        if (it != remainedRequests.end()) {
            // Copied because erasing from remainedRequests shifts the element that the iterator
            // points at.
            const ServerRequest done = *it;
            RemoveFirst(executingRequests, done);
            RemoveFirst(remainedRequests, done);
        }
    }
    std::string line = "Main menu last done request:" + RequestNamesName(DoneRequest) +
                       " | Remained Requests Count:" + std::to_string(remainedRequests.size()) + " | Remained Requests:";
    for (const ServerRequest& entry : remainedRequests)
        line += RequestNamesName(entry.RequestName) + ", ";
    Log::Debug(line);
    RunPass();
}

void MainMenuStartupRequestsManager::RunPass() {
    // A job may report at once, which changes both lists; so every step looks the next entry up afresh
    // instead of holding a position in a list that a job can change. The entries before the next one not
    // in flight are all in flight, so this walks the queue in order.
    for (std::size_t started = 0; started <= remainedRequests.size(); ++started) {
        const auto next = std::find_if(remainedRequests.begin(), remainedRequests.end(),
                                       [this](const ServerRequest& entry) { return !Contains(executingRequests, entry); });
        if (next == remainedRequests.end())
            return;
        // The entry is copied and listed as executing before its job runs. A job that reports at
        // once must be found in both lists, and its removal would invalidate a reference into the
        // queue.
        const ServerRequest entry = *next;
        executingRequests.push_back(entry);
        entry.OnExecuteTasks();
        // A sequential entry ends the pass, and its own report starts the next one. Non-sequential
        // entries keep starting until seven are in flight: with ten of them waiting, seven start,
        // and the next report makes room for the eighth.
        if (entry.Type == RequestType::Sequential ||
            static_cast<int>(executingRequests.size()) >= concurrentRequestsLimit)
            return;
    }
}

void MainMenuStartupRequestsManager::GetPlayerDataJob() {
    Log::Debug("------------------------- 1 -------------------------");
    // The reply can arrive after the menu is gone, so the callback holds a handle it can test for
    // null instead of capturing this.
    const Engine::Handle<Engine::Component> self = GetHandle();
    Networking::RequestSender::Send(Models::GetPlayerDataRequest{},
        [self](std::shared_ptr<Models::GetPlayerDataResponse> res) {
            auto* manager = static_cast<MainMenuStartupRequestsManager*>(self.Get());
            if (!manager)
                return;
            if (res->PlayerData)
                manager->DistributePlayerData(Bounds::Bounded(*res->PlayerData));
            else
                Log::Error("GetPlayerDataResponse without player data; the main menu keeps what it shows");
            // Reported even when the player data was missing; otherwise the queue would stop at
            // this sequential entry and the indicator would stay up.
            manager->OnRequestIsDone(RequestNames::GetPlayerData);
        });
}

void MainMenuStartupRequestsManager::DistributePlayerData(const Models::PlayerData& playerData) {
    if (IMenuHeader* header = Receiver(receivers.Header, *this))
        header->UpdateResourcesInHeader(playerData.Coin, playerData.Trophy);
    // Absent boosters are passed on as a default record, so the collection is still initialized;
    // the wheel and the road below are treated the same way.
    if (IBoosterCollection* boosters = Receiver(receivers.Boosters, *this))
        boosters->Initialize(playerData.PlayerBoostersData.value_or(Models::PlayerBoostersData{}));
    if (IWheelOfFortuneSection* wheel = Receiver(receivers.WheelSection, *this)) {
        wheel->SetWheelOfFortuneConfig(playerData.WheelOfFortuneConfig.value_or(Models::PlayerWheelOfFortuneConfig{}));
        wheel->InitializeTimer();
    }
    if (IProgressionRoad* road = Receiver(receivers.ProgressionRoad, *this))
        road->Initialize(playerData.PlayerProgressionRewards.value_or(std::vector<Models::PlayerProgressionReward>{}));
}

void MainMenuStartupRequestsManager::FinishJob() {
    // Ends a wait begun earlier, so that two finish routines do not run side by side.
    StopRoutine(finishRoutine);
    finishRoutine = StartRoutine(FinishRoutine());
}

Engine::Routine MainMenuStartupRequestsManager::FinishRoutine() {
    // Finish sits in executingRequests itself and does not report, so a size of 1 means it alone
    // is left. Started while three jobs are in flight, it sees 4 and waits until their reports
    // bring the count down to 1.
    co_await Engine::WaitUntil([this] { return executingRequests.size() == 1; });
    Log::Debug("---------------------> Finished Main menu startup requests <---------------------");
    SetLoadingShown(false);
    StartupRequestsAreRunning = false;
    // Gives up the claim on the flag, so that destroying this menu later does not lower it for
    // another one.
    ownsRunningFlag = false;
}

void MainMenuStartupRequestsManager::SetLoadingShown(bool shown) {
    Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance();
    if (!dialog)
        return;
    if (shown)
        dialog->EnableLoadingUI();
    else
        dialog->DisableLoadingUI();
}

} // namespace Quillmere::Account
