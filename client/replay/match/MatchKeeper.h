#pragma once
// Keeps the last matches: it listens to the match screen's traffic from the room to the end event and,
// once the match has ended, stores it as the newest. A match that never reaches its end (the screen left
// after a lost connection, a server that forgot the match) is dropped whole, so the kept ones stay as they were.

#include "client/replay/match/MatchStore.h"

#include <filesystem>
#include <optional>

namespace Quillmere::Replay {

class MatchKeeper {
public:
    // A match past this many entries is no match a person played; it is dropped rather than kept.
    static constexpr std::size_t MaxEntries = 20000;

    explicit MatchKeeper(MatchStore store) : store(std::move(store)) {}
    ~MatchKeeper();
    MatchKeeper(const MatchKeeper&) = delete;
    MatchKeeper& operator=(const MatchKeeper&) = delete;

    // Becomes the match screen's listener and the result window's "Replay": the match just kept, or the
    // one being watched again (and stops being them when destroyed).
    void Install();
    // The installed keeper, or null.
    static MatchKeeper* Installed();
    void Hear(Match::TrafficKind kind, const Models::Message& message);

    const MatchStore& Store() const { return store; }
    bool IsRecording() const { return current.has_value(); }

private:
    std::int32_t MillisecondsSinceStart() const;
    void Finish(const Models::MatchEndEvent& end);

    MatchStore store;
    std::optional<StoredMatch> current;
    Engine::DateTime origin;
};

} // namespace Quillmere::Replay
