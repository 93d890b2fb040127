#pragma once
// Starts the playback of a kept match: reads and checks its file, hands the stored room to the match
// screen as matchmaking hands a live one, puts the screen on the stored match and loads "Game". A file that
// cannot be played is refused with a dialog that says why, and the screen stays as it is.

#include "client/replay/match/MatchFile.h"

#include <filesystem>
#include <memory>

namespace Quillmere::Replay {

class MatchStore;

class MatchReplays {
public:
    // The localisation key of the dialog that refuses a file for this reason.
    static const char* RefusalKey(MatchFileError error);

    // Plays the match in the file; false (with the dialog) when it cannot be played.
    static bool Play(const std::filesystem::path& path);
    // Plays a match already read; the screen switch happens at the end of the frame.
    static void Play(StoredMatch match);
    // Plays the newest kept match, or says that none is kept.
    static bool PlayNewest(const MatchStore& store);

    // The match the next "Game" screen plays, taken once by its playback.
    static bool HasPending() { return static_cast<bool>(pending); }
    static std::shared_ptr<const StoredMatch> TakePending();

private:
    static void Refuse(const char* key);
    static inline std::shared_ptr<const StoredMatch> pending;
};

} // namespace Quillmere::Replay
