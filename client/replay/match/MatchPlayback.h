#pragma once
// Plays a stored match on the "Game" screen through the screen's own adapter and controller: each stored
// event goes where the server's would, each of the player's stored requests is the tap that once made it,
// each stored reply goes where the server's reply would, at the moment it once arrived on the playback's
// clock. Nothing is sent. Once the last entry has played and the result window is up, the result stays a
// moment and the playback ends on the main menu. Sits on the adapter's node.

#include "client/replay/match/PlaybackClock.h"
#include "client/replay/match/StoredMatch.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <memory>
#include <optional>

namespace Quillmere::Replay {

class MatchPlayback : public Engine::Component {
public:
    // How long the result stays on screen, on the playback's clock, before the menu.
    static constexpr std::int64_t ResultHoldMilliseconds = 3000;
    // A stored tap on the dice waits this long at most for the dice to be ready to take it (a frame or two of
    // difference in the roll's end); past it the tap is skipped, logged.
    static constexpr std::int64_t TapWaitMilliseconds = 3000;
    // Without a result window this long after the last entry the playback ends anyway.
    static constexpr std::int64_t EndWaitMilliseconds = 15000;

    // The playback of the current "Game" screen, or null.
    static MatchPlayback* Instance();

    PlaybackClock& Clock() { return *clock; }
    const StoredMatch& Playing() const { return *match; }
    void TogglePause() { clock->SetPaused(!clock->IsPaused()); }
    void ToggleFast() { clock->SetFast(!clock->IsFast()); }
    // Entries played so far, and whether the last has played and the result is up.
    std::size_t Played() const { return next; }
    bool ShowsResult() const { return resultShownAt.has_value(); }

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    // False while the entry cannot be played yet (a tap before its dice are ready).
    bool Play(const StoredMatch::Entry& entry);
    bool PlayRequest(const Models::Message& request);
    void PlayEvent(const Models::Message& event);
    void PlayReply(const Models::Message& reply);

    std::shared_ptr<const StoredMatch> match;
    std::unique_ptr<PlaybackClock> clock;
    std::size_t next = 0;
    std::optional<std::int64_t> waitingSince;
    std::optional<std::int64_t> resultShownAt;
    bool leaving = false;
};

} // namespace Quillmere::Replay
