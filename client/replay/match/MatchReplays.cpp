#include "client/replay/match/MatchReplays.h"

#include "client/common/ScreenId.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/replay/match/MatchStore.h"
#include "client/replay/match/PlaybackClock.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/support/Log.h"

namespace Quillmere::Replay {

const char* MatchReplays::RefusalKey(MatchFileError error) {
    return error == MatchFileError::OtherVersion ? "replay_refused_version" : "replay_refused_damaged";
}

void MatchReplays::Refuse(const char* key) {
    if (auto* dialog = Services::DialogPopupManager::Instance())
        dialog->ShowMessageWithCloseButton(key);
}

bool MatchReplays::Play(const std::filesystem::path& path) {
    MatchFile::ReadResult read = MatchFile::ReadFile(path.string());
    if (!read.Match) {
        Log::Warning("MatchReplays: " + path.string() + " is not played (" + MatchFileErrorName(read.Error) + "): " +
                     read.Detail);
        Refuse(RefusalKey(read.Error));
        return false;
    }
    Play(std::move(*read.Match));
    return true;
}

void MatchReplays::Play(StoredMatch match) {
    Log::Debug("MatchReplays: playing the match against " + match.About.Opponent + " of " + match.About.Date);
    Match::GameplayNetwork::RoomPlayers = match.Room;
    Match::GameplayNetwork::MatchStartDateTime = PlaybackClock::Base + Engine::Duration(match.StartMilliseconds);
    Match::GameplayNetwork::MatchEndDateTime = PlaybackClock::Base + Engine::Duration(match.EndMilliseconds);
    Match::MatchTraffic::ReplayPlayerID = match.About.PlayerID;
    // Until the playback's clock runs, the screen reads the playback's start.
    Match::MatchTraffic::NowSource = [] { return PlaybackClock::Base; };
    pending = std::make_shared<const StoredMatch>(std::move(match));
    LoadScreen(ScreenId::Game);
}

bool MatchReplays::PlayNewest(const MatchStore& store) {
    const std::filesystem::path newest = store.Newest();
    if (newest.empty()) {
        Refuse("replay_none_kept");
        return false;
    }
    return Play(newest);
}

std::shared_ptr<const StoredMatch> MatchReplays::TakePending() {
    return std::exchange(pending, nullptr);
}

} // namespace Quillmere::Replay
