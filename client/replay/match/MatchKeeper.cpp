/*
 * Builds one match in memory from the traffic it hears and saves it when the end event arrives. A
 * Room message opens the match and fixes the origin from which all its times count; later messages
 * are appended, and the end event passes it to Finish. Whether current holds a value is the whole
 * recording state, so messages outside a match are ignored.
 */
#include "client/replay/match/MatchKeeper.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/replay/match/MatchPlayback.h"
#include "client/replay/match/MatchReplays.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <chrono>

namespace Quillmere::Replay {
namespace {

std::int32_t Milliseconds(Engine::Duration duration) {
    // Clamped before narrowing: 3000000000 becomes 2147483647 instead of wrapping to a negative
    // time.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(duration.count(), INT32_MIN, INT32_MAX));
}

std::string OpponentOf(const Models::RoomPlayerList& room, std::int32_t playerId) {
    // The first player with another id decides; if that one has no username the result is empty,
    // and nobody further is tried.
    for (const Models::RoomPlayer& player : room)
        if (player.RoomPlayerInfo && player.RoomPlayerInfo->PlayerID != playerId)
            return player.RoomPlayerInfo->Username.value_or("");
    return "";
}

MatchKeeper*& InstalledKeeper() {
    static MatchKeeper* installed = nullptr;
    return installed;
}

} // namespace

MatchKeeper* MatchKeeper::Installed() { return InstalledKeeper(); }

MatchKeeper::~MatchKeeper() {
    // If another keeper was installed since, the callbacks are that one's and must stay.
    if (InstalledKeeper() != this)
        return;
    InstalledKeeper() = nullptr;
    Match::MatchTraffic::Heard = nullptr;
    Match::EndGameWinodw::ReplayLastMatch = nullptr;
}

void MatchKeeper::Install() {
    InstalledKeeper() = this;
    Match::MatchTraffic::Heard = [this](Match::TrafficKind kind, const Models::Message& message) { Hear(kind, message); };
    // The result of a match watched again replays that match; a live one's, the match just kept.
    Match::EndGameWinodw::ReplayLastMatch = [this] {
        if (const MatchPlayback* playback = MatchPlayback::Instance())
            MatchReplays::Play(playback->Playing());
        else
            MatchReplays::PlayNewest(store);
    };
}

std::int32_t MatchKeeper::MillisecondsSinceStart() const {
    return Milliseconds(Match::MatchTraffic::Now() - origin);
}

void MatchKeeper::Hear(Match::TrafficKind kind, const Models::Message& message) {
    if (kind == Match::TrafficKind::Room) {
        if (current)
            Log::Debug("MatchKeeper: the last match did not reach its end; it is not kept");
        const auto* room = dynamic_cast<const Models::MatchStartEvent*>(&message);
        current.emplace();
        // Set before the start and end below, which are measured from it. A match that began two
        // seconds before this message gets a start of -2000.
        origin = Match::MatchTraffic::Now();
        current->Room = room ? room->RoomPlayers.value_or(Models::RoomPlayerList{}) : Models::RoomPlayerList{};
        current->About.PlayerID = Account::PlayerPreferences::PlayerID();
        current->About.Opponent = OpponentOf(current->Room, current->About.PlayerID);
        current->StartMilliseconds = Milliseconds(Match::GameplayNetwork::MatchStartDateTime - origin);
        current->EndMilliseconds = Milliseconds(Match::GameplayNetwork::MatchEndDateTime - origin);
        return;
    }
    if (!current)
        return;
    // The message that meets a full list drops the match, even if it is the end event; the rest
    // are then ignored until the next Room.
    if (current->Entries.size() >= MaxEntries) {
        Log::Warning("MatchKeeper: the match holds more than " + std::to_string(MaxEntries) +
                     " events; it is not kept");
        current.reset();
        return;
    }
    // The message is only borrowed for this call, so a clone is kept. It is appended before Finish
    // runs, which makes the end event the last entry saved.
    current->Entries.push_back({MillisecondsSinceStart(), kind, std::shared_ptr<const Models::Message>(message.Clone())});
    if (const auto* end = dynamic_cast<const Models::MatchEndEvent*>(&message))
        Finish(*end);
}

void MatchKeeper::Finish(const Models::MatchEndEvent& end) {
    current->About.Result = end.Result;
    // The date kept is the moment the match ended, not when it began.
    current->About.Date = Engine::Clock::LocalNow().ToString();
    store.Save(*current);
    current.reset();
}

} // namespace Quillmere::Replay
