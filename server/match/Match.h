#pragma once
// One authoritative match between two seats, driven by the server's clock. Each request returns the reply
// to send to its player; everything else (the start, the opponent's moves, status changes, boosters, the
// end) is queued in the outbox, addressed to the seat that must receive it, in the order it must be sent.
//
// Both players play at the same time. A player picks a die (MovePawn: the pawn moves at once and the
// opponent is told which die), its client walks the pawn and reports the end of the walk (MovePawnEnded: the
// landing is resolved, status changes go to both players, the mover gets its next dice in the reply and the
// opponent gets the same state as an event). The rules are in server/match/RULES.md.

#include "server/match/MatchConfig.h"
#include "server/match/MatchResult.h"
#include "server/match/MatchRules.h"
#include "server/match/MatchTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Models {
struct Message;
struct MovePawnResponse;
struct MovePawnEndedResponse;
struct UseNukeResponse;
struct UseBoosterResponse;
struct ResignResponse;
struct PlayerBackResponse;
struct MatchStartEvent;
struct MatchEndEvent;
} // namespace Quillmere::Models

namespace Quillmere::Server {

class BotPlayer;

// One event to send. Events for a computer seat (ToBot) are queued too, so that a caller can log or check
// them; the server-app simply does not send those.
struct OutboxEntry {
    Seat To = Seat::First;
    std::int32_t PlayerID = 0;
    bool ToBot = false;
    std::unique_ptr<Models::Message> Event;
};

class Match {
public:
    // Queues a MatchStartEvent for each seat. Play begins at StartTime() and the clock runs out at EndTime().
    explicit Match(MatchConfig config);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // Advances the clock: finishes moves whose end was not reported in time, plays the computer seats and
    // ends the match when the clock runs out. Requests are stamped with the time of the latest Tick, so the
    // caller ticks before handing over the requests it has read. Time never runs backwards.
    void Tick(MatchClock::time_point now);

    // The requests, by player id (0 is the computer opponent). A request the rules refuse, or one from a
    // player not in this match, gets its reply with RequestValidityState Invalid and changes nothing;
    // LastRefusal() tells why.
    std::unique_ptr<Models::MovePawnResponse> MovePawn(std::int32_t playerId, std::int32_t diceIndex);
    std::unique_ptr<Models::MovePawnEndedResponse> MovePawnEnded(std::int32_t playerId);
    std::unique_ptr<Models::UseNukeResponse> UseNuke(std::int32_t playerId);
    std::unique_ptr<Models::UseBoosterResponse> UseBooster(std::int32_t playerId);
    std::unique_ptr<Models::ResignResponse> Resign(std::int32_t playerId);
    // The room as it stands (current state of both seats, the end date-time); Invalid once the match is over.
    // The asker's own walk, if one is pending, is finished first: its client stops showing the walk when it
    // rebuilds the board and never reports its end.
    std::unique_ptr<Models::PlayerBackResponse> PlayerBack(std::int32_t playerId);
    // Queues the start event again for a player whose client lost track of the room (its own pending walk is
    // finished first, as for PlayerBack; a landing that ends the match sends the end instead). False for a
    // player who is not in this match.
    bool QueueMatchStartAgain(std::int32_t playerId);

    // The same requests by seat, for computer players (whose ids are all 0) and tests.
    std::unique_ptr<Models::MovePawnResponse> MovePawn(Seat seat, std::int32_t diceIndex);
    std::unique_ptr<Models::MovePawnEndedResponse> MovePawnEnded(Seat seat);
    std::unique_ptr<Models::UseNukeResponse> UseNuke(Seat seat);
    std::unique_ptr<Models::UseBoosterResponse> UseBooster(Seat seat);
    std::unique_ptr<Models::ResignResponse> Resign(Seat seat);
    std::unique_ptr<Models::PlayerBackResponse> PlayerBack(Seat seat);

    // Hands over the queued events, oldest first, and empties the queue.
    std::vector<OutboxEntry> TakeOutbox();

    // The match as it stands.
    std::optional<Seat> SeatOf(std::int32_t playerId) const;
    const MatchPlayerConfig& Player(Seat seat) const { return config.Players[SeatIndex(seat)]; }
    const SideState& State(Seat seat) const { return rules.State(seat); }
    const MatchTuning& Tuning() const { return config.Tuning; }
    MatchClock::time_point Now() const { return now; }
    MatchClock::time_point StartTime() const { return startTime; }
    MatchClock::time_point EndTime() const { return endTime; }
    std::string MatchStartDateTimeString() const;
    std::string MatchEndDateTimeString() const;
    ActionRefusal LastRefusal() const { return lastRefusal; }

    bool IsOver() const { return result.Reason != MatchEndReason::None; }
    // Valid once IsOver(): the outcome for storage.
    const MatchResult& Result() const { return result; }

    // The records, for a caller that must send them again (a player who comes back after the end).
    std::unique_ptr<Models::MatchStartEvent> MakeMatchStartEvent() const;
    // Valid once IsOver(): the end as the seat sees it.
    std::unique_ptr<Models::MatchEndEvent> MakeMatchEndEvent(Seat receiver) const;

    // Test seam: the rules, to put a side in a given state.
    MatchRules& MutableRules() { return rules; }

private:
    // Refuses every request once the match is over or its clock has run out.
    ActionRefusal Check();
    void Emit(Seat to, std::unique_ptr<Models::Message> event);
    void EmitToBoth(const Models::Message& event);
    void EmitStatusChanges(const std::vector<StatusChange>& changes);
    void FinishMoveOf(Seat seat);
    void FinishOwnWalk(Seat seat);
    void EndIfFallen();
    void End(MatchEndReason reason, std::optional<Seat> winner);

    MatchConfig config;
    MatchRules rules;
    MatchClock::time_point now;
    MatchClock::time_point startTime;
    MatchClock::time_point endTime;
    std::chrono::system_clock::time_point startWallClock;
    std::array<std::optional<MatchClock::time_point>, 2> moveDeadlines{};
    // Until when a seat's freshly locked first die may still be picked (see MatchTuning::LockGraceSeconds).
    std::array<std::optional<MatchClock::time_point>, 2> lockGraceUntil{};
    std::vector<OutboxEntry> outbox;
    std::vector<std::unique_ptr<BotPlayer>> bots;
    ActionRefusal lastRefusal = ActionRefusal::None;
    MatchResult result{};
};

} // namespace Quillmere::Server
