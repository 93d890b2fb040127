#pragma once
// What passes between the match screen and the server, told as it happens to whoever keeps the last matches,
// and the switch that puts the screen on a stored match instead: the screen then sends nothing and hears no
// server event, and the playback feeds it the stored ones on the playback's clock.

#include "engine/time/Clock.h"
#include "messages/Message.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Quillmere::Match {

enum class TrafficKind : std::int32_t { Room = 0, Event = 1, Request = 2, Reply = 3 };

class MatchTraffic {
public:
    // Hears the room when the screen starts, every server event, the local player's requests and the replies
    // to them. Unset, nothing is told.
    static inline std::function<void(TrafficKind, const Models::Message&)> Heard;

    // Set while a stored match plays: the local player's id in that match.
    static inline std::optional<std::int32_t> ReplayPlayerID;
    static bool Replaying() { return ReplayPlayerID.has_value(); }

    // The date-time the screen counts the match's start, end and clock in: the local clock, unless a
    // playback installed its own.
    static inline std::function<Engine::DateTime()> NowSource;
    static Engine::DateTime Now() { return NowSource ? NowSource() : Engine::Clock::LocalNow(); }

    static void Tell(TrafficKind kind, const Models::Message& message) {
        if (Heard && !Replaying())
            Heard(kind, message);
    }
};

} // namespace Quillmere::Match
