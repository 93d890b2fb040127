#pragma once
// One finished match as the client keeps it: who played it, how it ended and when, the room it started
// with, and everything that crossed the match screen's link to the server, each at the milliseconds after
// the screen started at which it arrived.

#include "client/match/network/MatchTraffic.h"
#include "messages/MatchMessages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Replay {

struct StoredMatch {
    struct Entry {
        std::int32_t AtMilliseconds = 0;
        Match::TrafficKind Kind = Match::TrafficKind::Event;
        std::shared_ptr<const Models::Message> Message;
    };

    // What a list of the last matches shows without reading the rest.
    struct Summary {
        std::int32_t PlayerID = 0;
        std::string Opponent;
        Models::GameResult Result = Models::GameResult::Draw;
        // The local date-time the match ended, "yyyy-mm-dd hh:mm:ss".
        std::string Date;
    };

    Summary About;
    // The match's start and end on the screen's clock, in milliseconds after the screen started (the start
    // may lie before it: the room can come late).
    std::int32_t StartMilliseconds = 0;
    std::int32_t EndMilliseconds = 0;
    Models::RoomPlayerList Room;
    std::vector<Entry> Entries;
};

} // namespace Quillmere::Replay
