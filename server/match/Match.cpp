/*
 * Runs a match by joining the rules, the clock and the event queue. Tick sets the time that every
 * request is judged by, finishes overdue walks, settles the result at the end time and then lets
 * the bots act. A seat request first calls Check, then asks the rules, queues the resulting events
 * in the outbox and looks for a fallen side. The reason for a refusal stays in lastRefusal, from
 * which most replies take their validity. End fills the result once, and from then on requests are
 * refused.
 */
#include "server/match/Match.h"

#include "server/ServerLog.h"
#include "messages/MatchMessages.h"
#include "server/ServerDateTime.h"
#include "server/match/BotPlayer.h"
#include "server/match/MatchRecords.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>

namespace Quillmere::Server {

namespace {

// Sets only the validity; callers add the state to the replies that carry one.
template <class Reply>
std::unique_ptr<Reply> MakeReply(ActionRefusal refusal)
{
    auto reply = std::make_unique<Reply>();
    reply->RequestValidityState =
        refusal == ActionRefusal::None ? Models::RequestValidityState::Valid : Models::RequestValidityState::Invalid;
    return reply;
}

MatchClock::duration Seconds(double seconds)
{
    return std::chrono::duration_cast<MatchClock::duration>(std::chrono::duration<double>(seconds));
}

UnixSeconds ToUnixSeconds(std::chrono::system_clock::time_point moment)
{
    return std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
}

// Seeds the computer player of a seat apart from the rules' stream and from the other seat's.
std::uint64_t BotSeed(std::uint64_t matchSeed, Seat seat)
{
    // The + 1 keeps the factor from being zero, which would hand the seat with index 0 the match
    // seed itself.
    return matchSeed ^ (0xd1b54a32d192ed03ULL * (SeatIndex(seat) + 1));
}

} // namespace

// The initialisers read config, not configIn, which has already been moved from. This relies on
// config being declared before rules and now in the class.
Match::Match(MatchConfig configIn)
    : config(std::move(configIn)), rules(config.Tuning, config.Players, config.Seed), now(config.CreatedAt)
{
    config.MatchSeconds = std::max(1, config.MatchSeconds);
    // Play begins on a whole wall-clock second, so that the date-time texts the clients count from name the
    // exact instants this clock uses.
    const auto wanted = config.CreatedWallClock + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                      std::chrono::duration<double>(std::max(0.0, config.StartDelaySeconds)));
    // Created at wall-clock second 10.3 with a delay of 4.0, play is wanted at 14.3 and begins at
    // 15.
    startWallClock = std::chrono::ceil<std::chrono::seconds>(wanted);
    // Carries the wall-clock wait over to the match clock: in the example above, CreatedAt plus
    // 4.7 seconds. Both clocks then name the same instant, although their epochs may differ.
    startTime = config.CreatedAt + std::chrono::duration_cast<MatchClock::duration>(startWallClock - config.CreatedWallClock);
    endTime = startTime + std::chrono::seconds(config.MatchSeconds);

    ServerLog::Debug("Match created: " + std::to_string(Player(Seat::First).PlayerID) + " vs " +
               std::to_string(Player(Seat::Second).PlayerID) + ", ends " + MatchEndDateTimeString());
    // Queued before anything else can happen, so the start is the first event each seat receives.
    auto start = MakeMatchStartEvent();
    EmitToBoth(*start);

    if (config.DriveBots)
        for (Seat seat : {Seat::First, Seat::Second})
            if (Player(seat).IsBot)
                bots.push_back(std::make_unique<BotPlayer>(*this, seat, BotSeed(config.Seed, seat)));
}

Match::~Match() = default;

// The order matters: overdue walks land first, then the end time is checked, and the bots act
// last. A bot therefore never acts at or after the end time, because the match is over by then.
void Match::Tick(MatchClock::time_point time)
{
    // An earlier time than the last one leaves the clock where it is.
    now = std::max(now, time);
    if (IsOver())
        return;
    for (Seat seat : {Seat::First, Seat::Second}) {
        auto& deadline = moveDeadlines[SeatIndex(seat)];
        // IsOver is asked again for each seat because the first seat's landing may have ended the
        // match and cleared the deadlines.
        if (deadline && *deadline <= now && !IsOver()) {
            ServerLog::Debug("Match: the end of a move was not reported in time; the server finishes it");
            FinishMoveOf(seat);
        }
    }
    if (!IsOver() && now >= endTime) {
        // A landing the clients have already shown still counts.
        for (Seat seat : {Seat::First, Seat::Second})
            if (!IsOver() && State(seat).Pending)
                FinishMoveOf(seat);
        // One of the landings above may have brought a side down. That result stands, and the
        // comparison of health is skipped.
        if (!IsOver()) {
            const std::int32_t first = State(Seat::First).Health;
            const std::int32_t second = State(Seat::Second).Health;
            // Equal health is a draw, passed on as no winner; otherwise the healthier side wins,
            // so 40 against 35 goes to the first seat.
            End(MatchEndReason::TimeUp, first == second ? std::nullopt
                                                        : std::optional<Seat>(first > second ? Seat::First : Seat::Second));
        }
    }
    // Bots get the match's own clock rather than the caller's time, so they never see it run
    // backwards. One bot's action can end the match before the other's turn.
    for (auto& bot : bots)
        if (!IsOver())
            bot->Tick(now);
}

// The first seat wins when both ids are equal. Two computer players share id 0, so the second can
// only be reached through the requests by seat.
std::optional<Seat> Match::SeatOf(std::int32_t playerId) const
{
    for (Seat seat : {Seat::First, Seat::Second})
        if (Player(seat).PlayerID == playerId)
            return seat;
    return std::nullopt;
}

// Defines the overload by player id, which looks up the seat and forwards to the overload of the
// same name that takes a Seat. An unknown player changes nothing but lastRefusal. MovePawn is
// written out below because it takes a second argument.
#define QUILLMERE_BY_PLAYER(Reply, Name)                                                                          \
    std::unique_ptr<Models::Reply> Match::Name(std::int32_t playerId)                                              \
    {                                                                                                              \
        if (const auto seat = SeatOf(playerId))                                                                    \
            return Name(*seat);                                                                                    \
        lastRefusal = ActionRefusal::NotInMatch;                                                                   \
        return MakeReply<Models::Reply>(lastRefusal);                                                              \
    }

QUILLMERE_BY_PLAYER(MovePawnEndedResponse, MovePawnEnded)
QUILLMERE_BY_PLAYER(UseNukeResponse, UseNuke)
QUILLMERE_BY_PLAYER(UseBoosterResponse, UseBooster)
QUILLMERE_BY_PLAYER(ResignResponse, Resign)
QUILLMERE_BY_PLAYER(PlayerBackResponse, PlayerBack)
#undef QUILLMERE_BY_PLAYER

std::unique_ptr<Models::MovePawnResponse> Match::MovePawn(std::int32_t playerId, std::int32_t diceIndex)
{
    if (const auto seat = SeatOf(playerId))
        return MovePawn(*seat, diceIndex);
    lastRefusal = ActionRefusal::NotInMatch;
    return MakeReply<Models::MovePawnResponse>(lastRefusal);
}

std::unique_ptr<Models::MovePawnResponse> Match::MovePawn(Seat seat, std::int32_t diceIndex)
{
    const auto& grace = lockGraceUntil[SeatIndex(seat)];
    // The lock binds when no grace time is set or once it has run out. With a grace until second
    // 10, a move at 9.9 may still use the locked die and one at 10 may not.
    const bool lockHolds = !grace || now >= *grace;
    // Check has already stored its own refusal, so the rules are asked, and overwrite it, only
    // when the match is still open.
    if (Check() == ActionRefusal::None)
        lastRefusal = rules.StartMove(seat, diceIndex, lockHolds);
    if (lastRefusal != ActionRefusal::None)
        return MakeReply<Models::MovePawnResponse>(lastRefusal);

    const auto steps = State(seat).Pending->Steps;
    // Gives the client the time of the walk plus some slack to report its end; after that Tick
    // lands the pawn. For example, 6 steps at 0.5 seconds with 2 seconds of slack make 5 seconds.
    moveDeadlines[SeatIndex(seat)] =
        now + Seconds(steps * config.Tuning.SecondsPerStep + config.Tuning.MoveEndSlackSeconds);
    auto event = std::make_unique<Models::OpponentMovePawnEvent>();
    event->DiceIndex = diceIndex;
    // Only the opponent gets an event; the mover learns the outcome from the reply.
    Emit(OtherSeat(seat), std::move(event));
    return MakeReply<Models::MovePawnResponse>(lastRefusal);
}

std::unique_ptr<Models::MovePawnEndedResponse> Match::MovePawnEnded(Seat seat)
{
    if (Check() != ActionRefusal::None)
        return MakeReply<Models::MovePawnEndedResponse>(lastRefusal);
    // Without a move pending (the server finished it already) the reply still carries the state, so that a
    // late client gets its next dice.
    if (State(seat).Pending)
        FinishMoveOf(seat);
    // Stays Valid even if this landing ended the match: the request itself was accepted, and the
    // end follows through the outbox.
    auto reply = MakeReply<Models::MovePawnEndedResponse>(ActionRefusal::None);
    reply->PlayerRoundInfo = MatchRecords::MakePlayerRoundInfo(State(seat));
    return reply;
}

// The status changes are queued before the check for a fallen side, so both clients see the hit
// before the end event it may cause.
std::unique_ptr<Models::UseNukeResponse> Match::UseNuke(Seat seat)
{
    std::vector<StatusChange> changes;
    if (Check() == ActionRefusal::None)
        lastRefusal = rules.FireNuke(seat, changes);
    if (lastRefusal == ActionRefusal::None) {
        EmitStatusChanges(changes);
        EndIfFallen();
    }
    return MakeReply<Models::UseNukeResponse>(lastRefusal);
}

std::unique_ptr<Models::UseBoosterResponse> Match::UseBooster(Seat seat)
{
    std::vector<StatusChange> changes;
    if (Check() == ActionRefusal::None)
        lastRefusal = rules.ActivateBooster(seat, changes);
    if (lastRefusal == ActionRefusal::None) {
        // The opponent may be picking the first die at the very moment it gets locked, so its pick
        // is still accepted for a short while.
        if (State(seat).Booster == BoosterEffect::Lock)
            lockGraceUntil[SeatIndex(OtherSeat(seat))] = now + Seconds(config.Tuning.LockGraceSeconds);
        Models::BoosterActivatedEvent event;
        event.PlayerID = Player(seat).PlayerID;
        // Taken after the booster has acted, so both entries show its effect.
        event.PlayersRoundInfo = std::vector<Models::PlayerRoundInfo>{
            MatchRecords::MakePlayerRoundInfo(State(Seat::First)),
            MatchRecords::MakePlayerRoundInfo(State(Seat::Second)),
        };
        // Clients get the booster first, then the status changes it caused, then a possible end of
        // the match.
        EmitToBoth(event);
        EmitStatusChanges(changes);
        EndIfFallen();
    }
    return MakeReply<Models::UseBoosterResponse>(lastRefusal);
}

std::unique_ptr<Models::ResignResponse> Match::Resign(Seat seat)
{
    if (Check() == ActionRefusal::None)
        End(MatchEndReason::Resignation, OtherSeat(seat));
    // End leaves lastRefusal alone, so an accepted resignation is answered as Valid although the
    // match is now over.
    return MakeReply<Models::ResignResponse>(lastRefusal);
}

// Both seats see the same room: the client finds its own entry by its player id.
std::unique_ptr<Models::PlayerBackResponse> Match::PlayerBack(Seat seat)
{
    // The walk is landed before the room is described, so the reply shows the new position and
    // dice and no later report is needed.
    if (Check() == ActionRefusal::None)
        FinishOwnWalk(seat);
    // The landing may have ended the match; the end event is queued and the room is gone.
    if (Check() != ActionRefusal::None)
        return MakeReply<Models::PlayerBackResponse>(lastRefusal);
    auto reply = MakeReply<Models::PlayerBackResponse>(ActionRefusal::None);
    reply->RoomPlayers = std::vector<Models::RoomPlayer>{
        MatchRecords::MakeRoomPlayer(Player(Seat::First), State(Seat::First)),
        MatchRecords::MakeRoomPlayer(Player(Seat::Second), State(Seat::Second)),
    };
    reply->MatchEndDateTimeString = MatchEndDateTimeString();
    return reply;
}

bool Match::QueueMatchStartAgain(std::int32_t playerId)
{
    const auto seat = SeatOf(playerId);
    if (!seat)
        return false;
    if (Check() == ActionRefusal::None)
        FinishOwnWalk(*seat);
    if (!IsOver())
        Emit(*seat, MakeMatchStartEvent());
    // True says only that the player belongs to this match. When the match was already over,
    // nothing has been queued.
    return true;
}

std::vector<OutboxEntry> Match::TakeOutbox()
{
    std::vector<OutboxEntry> taken;
    // The swap hands over the events with their ownership and leaves the queue empty, so no event
    // is delivered twice.
    taken.swap(outbox);
    return taken;
}

std::string Match::MatchStartDateTimeString() const { return ServerDateTime::Format(ToUnixSeconds(startWallClock)); }

std::string Match::MatchEndDateTimeString() const
{
    // The start is a whole second, so adding the length gives exactly the instant of endTime, with
    // no rounding between the text and the clock.
    return ServerDateTime::Format(ToUnixSeconds(startWallClock) + config.MatchSeconds);
}

std::unique_ptr<Models::MatchStartEvent> Match::MakeMatchStartEvent() const
{
    auto event = std::make_unique<Models::MatchStartEvent>();
    // Built from the current state, so a start event queued again in mid-match shows the board as
    // it is now, not as it was dealt.
    event->RoomPlayers = std::vector<Models::RoomPlayer>{
        MatchRecords::MakeRoomPlayer(Player(Seat::First), State(Seat::First)),
        MatchRecords::MakeRoomPlayer(Player(Seat::Second), State(Seat::Second)),
    };
    event->MatchStartDateTimeString = MatchStartDateTimeString();
    event->MatchEndDateTimeString = MatchEndDateTimeString();
    return event;
}

std::unique_ptr<Models::MatchEndEvent> Match::MakeMatchEndEvent(Seat receiver) const
{
    assert(IsOver());
    const MatchSeatResult& mine = result.Seats[SeatIndex(receiver)];
    auto event = std::make_unique<Models::MatchEndEvent>();
    event->Result = MatchRecords::ToGameResult(mine.Outcome);
    // Listed in room order for both receivers, not with the receiver first.
    event->PlayersHealth = std::vector<std::int32_t>{result.Seats[0].FinalHealth, result.Seats[1].FinalHealth};
    // The client puts the sign in front of the trophies itself, by the result.
    event->TrophyChange = std::abs(mine.TrophyDelta);
    event->CoinChange = mine.CoinDelta;
    return event;
}

// Also clears the refusal left by an earlier request, so each request must call this before it
// reads lastRefusal.
ActionRefusal Match::Check()
{
    lastRefusal = IsOver() || now >= endTime ? ActionRefusal::MatchOver : ActionRefusal::None;
    return lastRefusal;
}

void Match::Emit(Seat to, std::unique_ptr<Models::Message> event)
{
    // The entry owns its event and carries the player's id and bot flag, so the sender needn't
    // look them up in the match.
    outbox.push_back(OutboxEntry{to, Player(to).PlayerID, Player(to).IsBot, std::move(event)});
}

void Match::EmitToBoth(const Models::Message& event)
{
    // Each entry owns its event, so every seat needs its own copy.
    Emit(Seat::First, event.Clone());
    Emit(Seat::Second, event.Clone());
}

void Match::EmitStatusChanges(const std::vector<StatusChange>& changes)
{
    for (const StatusChange& change : changes)
        EmitToBoth(MatchRecords::MakeStatusEvent(Player(change.Affected).PlayerID, change));
}

// Lands a pending move, whether the client reported it, the deadline passed, the match clock ran
// out or the player came back. Events go out as status changes, then the mover's new state for the
// opponent, then a possible end.
void Match::FinishMoveOf(Seat seat)
{
    std::vector<StatusChange> changes;
    // Cleared first, so Tick can't finish the same walk a second time.
    moveDeadlines[SeatIndex(seat)].reset();
    if (!rules.FinishMove(seat, changes))
        return;
    EmitStatusChanges(changes);
    auto event = std::make_unique<Models::OpponentMovePawnEndedEvent>();
    event->PlayerRoundInfo = MatchRecords::MakePlayerRoundInfo(State(seat));
    Emit(OtherSeat(seat), std::move(event));
    EndIfFallen();
}

void Match::FinishOwnWalk(Seat seat)
{
    if (State(seat).Pending)
        FinishMoveOf(seat);
}

void Match::EndIfFallen()
{
    // The IsOver test keeps End from running twice, which would overwrite the result and queue a
    // second pair of end events.
    if (const auto fallen = rules.Fallen(); fallen && !IsOver())
        End(MatchEndReason::HealthZero, OtherSeat(*fallen));
}

// Must run only once per match. No winner means a draw.
void Match::End(MatchEndReason reason, std::optional<Seat> winner)
{
    assert(!IsOver());
    const MatchTuning& tuning = config.Tuning;
    // From here on IsOver is true, since it is derived from the reason alone.
    result.Reason = reason;
    result.Winner = winner;
    for (Seat seat : {Seat::First, Seat::Second}) {
        MatchSeatResult& seatResult = result.Seats[SeatIndex(seat)];
        const MatchPlayerConfig& player = Player(seat);
        seatResult.PlayerID = player.PlayerID;
        seatResult.FinalHealth = State(seat).Health;
        if (!winner) {
            seatResult.Outcome = SeatOutcome::Draw;
            seatResult.TrophyDelta = tuning.DrawTrophies;
            seatResult.CoinDelta = tuning.DrawCoins;
        } else if (*winner == seat) {
            seatResult.Outcome = SeatOutcome::Win;
            seatResult.TrophyDelta = tuning.WinTrophies;
            seatResult.CoinDelta = tuning.WinCoins;
        } else {
            seatResult.Outcome = SeatOutcome::Lose;
            // The loss is capped by what the player owns: with a loss of 30, a player with 10
            // trophies gets -10 and one with 100 gets -30. The inner max keeps the upper bound
            // from falling below the lower one, which std::clamp requires.
            seatResult.TrophyDelta = -std::clamp(player.Trophy, 0, std::max(0, tuning.LoseTrophies));
            seatResult.CoinDelta = 0;
            // Only the loser forfeits the booster; a win or a draw leaves this field untouched.
            seatResult.BoosterLost = player.BoosterID;
        }
    }
    moveDeadlines = {};
    lockGraceUntil = {};
    ServerLog::Debug(std::string("Match ended: ") + MatchEndReasonName(reason) + ", " +
               SeatOutcomeName(result.Seats[0].Outcome) + " for " + std::to_string(result.Seats[0].PlayerID) +
               ", health " + std::to_string(result.Seats[0].FinalHealth) + ":" +
               std::to_string(result.Seats[1].FinalHealth));
    // Queued after the loop above because each end event holds the final health of both seats.
    for (Seat seat : {Seat::First, Seat::Second})
        Emit(seat, MakeMatchEndEvent(seat));
}

} // namespace Quillmere::Server
