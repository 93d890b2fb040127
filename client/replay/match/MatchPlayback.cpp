#include "client/replay/match/MatchPlayback.h"

#include "client/common/ScreenId.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/replay/match/MatchReplays.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"

namespace Quillmere::Replay {
namespace {

using Match::GameplayController;
using Match::GameplayNetwork;
using Match::Side;

MatchPlayback*& Live() {
    static MatchPlayback* live = nullptr;
    return live;
}

template <class T>
const T* As(const Models::Message& message) {
    return dynamic_cast<const T*>(&message);
}

} // namespace

MatchPlayback* MatchPlayback::Instance() { return Live(); }

void MatchPlayback::Awake() {
    Live() = this;
    match = MatchReplays::TakePending();
    clock = std::make_unique<PlaybackClock>(GetWorld()->GetClock());
    Match::MatchTraffic::NowSource = [this] { return clock->Now(); };
}

void MatchPlayback::Start() {
    clock->Begin();
    Log::Trace("replay start");
}

void MatchPlayback::OnDestroy() {
    if (Live() == this)
        Live() = nullptr;
    clock.reset();
    // A replay started from this one's result window has already set the next one up.
    if (!MatchReplays::HasPending()) {
        Match::MatchTraffic::NowSource = nullptr;
        Match::MatchTraffic::ReplayPlayerID.reset();
    }
}

void MatchPlayback::Update(float) {
    if (!match || leaving)
        return;
    const std::int64_t now = clock->Milliseconds();
    while (next < match->Entries.size() && match->Entries[next].AtMilliseconds <= now) {
        if (!Play(match->Entries[next])) {
            if (!waitingSince)
                waitingSince = now;
            if (now - *waitingSince < TapWaitMilliseconds)
                return;
            Log::Warning("MatchPlayback: a stored tap found its dice not ready; it is skipped");
        }
        waitingSince.reset();
        ++next;
    }
    if (next < match->Entries.size())
        return;
    Match::TopCanvas* canvas = Match::TopCanvas::Instance();
    const bool resultOpen = canvas && canvas->EndWindow() && canvas->EndWindow()->IsOpen();
    const std::int64_t last = match->Entries.empty() ? 0 : match->Entries.back().AtMilliseconds;
    if (!resultShownAt && (resultOpen || now - last >= EndWaitMilliseconds)) {
        resultShownAt = now;
        Log::Trace("replay end");
    }
    if (resultShownAt && now - *resultShownAt >= ResultHoldMilliseconds) {
        leaving = true;
        LoadScreen(ScreenId::MainMenu);
    }
}

bool MatchPlayback::Play(const StoredMatch::Entry& entry) {
    switch (entry.Kind) {
    case Match::TrafficKind::Request: return PlayRequest(*entry.Message);
    case Match::TrafficKind::Event: PlayEvent(*entry.Message); return true;
    case Match::TrafficKind::Reply: PlayReply(*entry.Message); return true;
    case Match::TrafficKind::Room: return true;
    }
    return true;
}

bool MatchPlayback::PlayRequest(const Models::Message& request) {
    GameplayController* controller = GetComponent<GameplayController>();
    if (!controller)
        return true;
    if (const auto* move = As<Models::MovePawnRequest>(request)) {
        // The tap that once chose the die, on the same die, so that the board shows the choice as it did.
        Match::Dice* dice = controller->DiceOf(Side::Down);
        if (!dice || !dice->canClick || dice->IsRolling())
            return false;
        dice->Clicked(move->DiceIndex);
        return true;
    }
    if (As<Models::UseNukeRequest>(request))
        controller->UseNuke();
    else if (As<Models::UseBoosterRequest>(request))
        controller->UseMyBooster();
    // The end of a walk and the player-back ask are the screen's own; their replies carry what they changed.
    return true;
}

void MatchPlayback::PlayEvent(const Models::Message& event) {
    GameplayNetwork* network = GetComponent<GameplayNetwork>();
    if (!network)
        return;
    if (const auto* move = As<Models::OpponentMovePawnEvent>(event))
        network->OnMovePawnEvent(*move);
    else if (const auto* moveEnded = As<Models::OpponentMovePawnEndedEvent>(event))
        network->OnMovePawnEndedEvent(*moveEnded);
    else if (const auto* status = As<Models::PlayerStatusUpdatedEvent>(event))
        network->OnPlayerStatusUpdatedEvent(*status);
    else if (const auto* booster = As<Models::BoosterActivatedEvent>(event))
        network->OnUseBoosterEvent(*booster);
    else if (const auto* end = As<Models::MatchEndEvent>(event))
        network->OnMatchEndEvent(*end);
    else
        Log::Warning(std::string("MatchPlayback: a stored ") + event.TypeName() + " is no match event; skipped");
}

void MatchPlayback::PlayReply(const Models::Message& reply) {
    GameplayNetwork* network = GetComponent<GameplayNetwork>();
    if (!network)
        return;
    if (const auto* moveEnded = As<Models::MovePawnEndedResponse>(reply))
        network->OnMovePawnEndedResponse(*moveEnded);
    else if (const auto* back = As<Models::PlayerBackResponse>(reply))
        network->OnPlayerBackResponse(*back);
}

} // namespace Quillmere::Replay
