#pragma once
// The computer opponent: plays one seat through the same requests a client sends, with human-like pauses.
// It picks the die whose landing tile looks best, fires its nuke when full or when it finishes the opponent,
// and plays its booster once the card is full. It sees only what a client sees (never the hidden mines).

#include "server/match/MatchRandom.h"
#include "server/match/MatchTypes.h"

#include <cstdint>

namespace Quillmere::Server {

class Match;

struct BotTiming {
    // One decision (a die, the nuke, the booster) takes this long to make, drawn uniformly.
    double MinThinkSeconds = 0.8;
    double MaxThinkSeconds = 2.5;
    // The client's dice roll before they can be picked.
    double RollSeconds = 1.0;
    // The walk the opponent's client shows: the bot reports its end only once that walk is over.
    double SecondsPerStep = 0.5;
    double LandingSeconds = 0.4;
    // Below this many seconds left, any nuke charge is fired.
    double LastSecondsForNuke = 12.0;
};

class BotPlayer {
public:
    BotPlayer(Match& match, Seat seat, std::uint64_t seed, BotTiming timing = {});

    void Tick(MatchClock::time_point now);

    Seat PlayedSeat() const { return seat; }

private:
    enum class Phase { WaitingForStart, Thinking, Walking };

    void Decide(MatchClock::time_point now);
    bool ShouldFireNuke(MatchClock::time_point now) const;
    // The die index to move with, or -1 when no die can be moved.
    std::int32_t PickDie();
    double TileScore(std::int32_t tile) const;
    MatchClock::time_point After(MatchClock::time_point from, double seconds) const;
    double ThinkSeconds();

    Match& match;
    Seat seat;
    MatchRandom random;
    BotTiming timing;
    Phase phase = Phase::WaitingForStart;
    MatchClock::time_point nextAction{};
};

} // namespace Quillmere::Server
