/*
 * Searching players wait in one list, in order of arrival, until Pair puts two of them, or one and
 * a computer opponent, into a room. A request reaches its room through Touch, which advances the
 * room and notes it as pending, so the events it queues go out at the next Flush. One clock period
 * is BeginTick, then TickRooms until it returns false. A finished room leaves in two steps: Finish
 * unmaps its players and hands over the result, then RemoveFinished destroys it. The player map
 * and the pending list hold raw pointers, so both must drop a room before that.
 */
#include "server/MatchHost.h"

#include "server/ServerLog.h"
#include "server/InvalidReply.h"

#include <fmt/format.h>

#include <algorithm>

namespace Quillmere::Server {
namespace {

// Wraps the reply in the owning pointer the room's methods return, so both arms of the callers'
// conditionals have one type.
template <class Response>
std::unique_ptr<Response> Refused() {
    return std::make_unique<Response>(InvalidReply<Response>());
}

} // namespace

MatchHost::MatchHost(MatchAccounts& matchAccounts, PlayerChannel& playerChannel, const ServerOptions& serverOptions,
                     std::mt19937_64& generator)
    : accounts(matchAccounts), channel(playerChannel), options(serverOptions), random(generator) {}

MatchHost::~MatchHost() = default;

Match* MatchHost::RoomOf(int playerId) const {
    auto found = roomOfPlayer.find(playerId);
    return found == roomOfPlayer.end() ? nullptr : found->second;
}

bool MatchHost::IsInRoom(int playerId) const {
    return RoomOf(playerId) != nullptr;
}

bool MatchHost::IsSearching(int playerId) const {
    return std::any_of(searching.begin(), searching.end(),
                       [playerId](const Search& search) { return search.Seat.PlayerID == playerId; });
}

void MatchHost::FindMatch(int playerId, const Models::FindMatchRequest& request, MatchClock::time_point now,
                          FindAnswer answer) {
    if (Match* room = Touch(playerId, now)) {
        // A client that lost track of its room is shown it again (after this reply) rather than queued a
        // second time.
        room->QueueMatchStartAgain(playerId);
        answer(Models::FindMatchResponse{});
        return;
    }
    // The callback holds this, so the host must outlive every seat lookup still open. It also
    // keeps the time of the request, so the wait for an opponent counts from the asking, not from
    // the answer.
    accounts.AskSeat(playerId, request.BoosterID,
                     [this, playerId, now, answer = std::move(answer)](std::optional<MatchPlayerConfig> seat) {
                         answer(JoinSearch(playerId, std::move(seat), now));
                     });
}

Models::FindMatchResponse MatchHost::JoinSearch(int playerId, std::optional<MatchPlayerConfig> seat,
                                            MatchClock::time_point now) {
    Models::FindMatchResponse response;
    // The player may have been seated while the seat was looked up (an earlier search of another connection).
    if (Match* room = Touch(playerId, now)) {
        room->QueueMatchStartAgain(playerId);
        return response;
    }
    if (!seat) {
        response.Result = Models::FindMatchResponseResult::NotEnoughResource;
        return response;
    }
    auto existing = std::find_if(searching.begin(), searching.end(),
                                 [playerId](const Search& search) { return search.Seat.PlayerID == playerId; });
    // Searching again swaps in the new seat but keeps the place and the Since time, so the wait
    // for a computer opponent does not start over.
    if (existing != searching.end()) {
        existing->Seat = std::move(*seat);
        existing->LostConnectionAt.reset();
    } else {
        searching.push_back(Search{std::move(*seat), now, std::nullopt});
    }
    Pair(now);
    return response;
}

void MatchHost::Pair(MatchClock::time_point now) {
    // Searchers who left and did not come back within the grace time give up their place.
    for (Search& search : searching) {
        if (channel.IsConnected(search.Seat.PlayerID))
            search.LostConnectionAt.reset();
        else if (!search.LostConnectionAt)
            search.LostConnectionAt = now;
    }
    // The grace time runs from the first Pair that noticed the loss: noticed at 100 s, the search
    // survives a call at 129 s and goes at 130 s.
    std::erase_if(searching, [now](const Search& search) {
        return search.LostConnectionAt && now - *search.LostConnectionAt >= SearchGrace;
    });

    // First come, first paired, among those who are connected now.
    std::vector<std::size_t> ready;
    for (std::size_t i = 0; i < searching.size(); ++i)
        if (!searching[i].LostConnectionAt)
            ready.push_back(i);
    std::vector<bool> taken(searching.size(), false);
    // Writing k + 1 on the left keeps an empty list from wrapping below zero. With ready = {0, 2,
    // 3}, searchers 0 and 2 are paired and 3 is left over.
    for (std::size_t k = 0; k + 1 < ready.size(); k += 2) {
        taken[ready[k]] = taken[ready[k + 1]] = true;
        // Start gets copies of the seats, and the list itself is rebuilt only at the end, so the
        // indexes in ready and taken stay valid throughout.
        Start(searching[ready[k]].Seat, searching[ready[k + 1]].Seat, now);
    }
    // A negative setting counts as 0, which seats the odd searcher at once. With 8, someone
    // searching since 10 s gets an opponent at the first call from 18 s on.
    const auto botAfter = std::chrono::seconds(std::max(0, options.BotAfterSeconds));
    for (std::size_t i : ready)
        if (!taken[i] && now - searching[i].Since >= botAfter) {
            taken[i] = true;
            Start(searching[i].Seat, accounts.BotSeatFor(searching[i].Seat, random), now);
        }
    std::vector<Search> remaining;
    for (std::size_t i = 0; i < searching.size(); ++i)
        if (!taken[i])
            remaining.push_back(std::move(searching[i]));
    searching = std::move(remaining);
}

void MatchHost::Start(MatchPlayerConfig first, MatchPlayerConfig second, MatchClock::time_point now) {
    MatchConfig config;
    config.Players = {std::move(first), std::move(second)};
    config.MatchSeconds = options.MatchSeconds;
    // The seed is drawn from the same generator that BotSeatFor receives, so an added or removed
    // draw changes the seeds of later matches.
    config.Seed = random();
    config.CreatedAt = now;
    config.CreatedWallClock = std::chrono::system_clock::now();
    auto match = std::make_unique<Match>(std::move(config));
    ServerLog::Debug(fmt::format("Match started: {} against {}", match->Player(Seat::First).PlayerID,
                           match->Player(Seat::Second).PlayerID));
    for (Seat seat : {Seat::First, Seat::Second})
        if (!match->Player(seat).IsBot)
            roomOfPlayer[match->Player(seat).PlayerID] = match.get();
    // The room must be noted here because no request has touched it yet. The pointer stays good
    // when the owner moves into the vector below, and appending there puts the room after those
    // already advanced in this period.
    MarkPending(match.get());
    rooms.push_back(std::move(match));
}

Match* MatchHost::Touch(int playerId, MatchClock::time_point now) {
    Match* room = RoomOf(playerId);
    if (room) {
        // A late seat answer can carry an older time than the last tick; the maximum keeps the
        // room's clock from running backwards. If this tick ends the match, the room still lives
        // until the next flush, so the caller can use the pointer for its request.
        room->Tick(std::max(now, room->Now()));
        MarkPending(room);
    }
    return room;
}

std::unique_ptr<Models::PlayerBackResponse> MatchHost::PlayerBack(int playerId, MatchClock::time_point now) {
    Match* room = Touch(playerId, now);
    return room ? room->PlayerBack(playerId) : Refused<Models::PlayerBackResponse>();
}

std::unique_ptr<Models::MovePawnResponse> MatchHost::MovePawn(int playerId, const Models::MovePawnRequest& request,
                                                              MatchClock::time_point now) {
    Match* room = Touch(playerId, now);
    return room ? room->MovePawn(playerId, request.DiceIndex) : Refused<Models::MovePawnResponse>();
}

std::unique_ptr<Models::MovePawnEndedResponse> MatchHost::MovePawnEnded(int playerId, MatchClock::time_point now) {
    Match* room = Touch(playerId, now);
    return room ? room->MovePawnEnded(playerId) : Refused<Models::MovePawnEndedResponse>();
}

std::unique_ptr<Models::UseNukeResponse> MatchHost::UseNuke(int playerId, MatchClock::time_point now) {
    Match* room = Touch(playerId, now);
    return room ? room->UseNuke(playerId) : Refused<Models::UseNukeResponse>();
}

std::unique_ptr<Models::UseBoosterResponse> MatchHost::UseBooster(int playerId, MatchClock::time_point now) {
    Match* room = Touch(playerId, now);
    return room ? room->UseBooster(playerId) : Refused<Models::UseBoosterResponse>();
}

std::unique_ptr<Models::ResignResponse> MatchHost::Resign(int playerId, MatchClock::time_point now) {
    Match* room = Touch(playerId, now);
    return room ? room->Resign(playerId) : Refused<Models::ResignResponse>();
}

// Resetting the index starts the walk over, so doing this before TickRooms has returned false
// leaves the later rooms without their turn in the old period.
void MatchHost::BeginTick(MatchClock::time_point now) {
    Pair(now);
    tickedRooms = 0;
}

bool MatchHost::TickRooms(MatchClock::time_point now, std::size_t count) {
    // What requests and pairing have queued goes first, so that every room a slice advances is flushed by it.
    Flush();
    // Computed after the flush, which may have removed rooms. Limiting count to what is left
    // avoids overflow: with 10 rooms, 8 advanced and a count of 5, end is 10.
    const std::size_t end = tickedRooms + std::min(count, rooms.size() - tickedRooms);
    bool anyOver = false;
    for (; tickedRooms < end; ++tickedRooms) {
        Match& room = *rooms[tickedRooms];
        room.Tick(std::max(now, room.Now()));
        // FlushRoom stands on the left so that it still runs once anyOver is true.
        anyOver = FlushRoom(room) || anyOver;
    }
    if (anyOver)
        RemoveFinished();
    // A count of 0 makes no progress and keeps returning true while rooms are left.
    return tickedRooms < rooms.size();
}

void MatchHost::Tick(MatchClock::time_point now) {
    BeginTick(now);
    while (TickRooms(now, rooms.size()))
        ;
}

void MatchHost::RemoveFinished() {
    // Rooms that finish are taken out of the middle of the walk: the walk goes on from the same room.
    std::size_t kept = 0;
    std::size_t keptTicked = 0;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i]->IsOver())
            continue;
        // With rooms A, B, C, D, three of them advanced and B finished, A, C and D remain and the
        // index drops to 2, which is D, the next one due.
        if (i < tickedRooms)
            ++keptTicked;
        if (kept != i)
            rooms[kept] = std::move(rooms[i]);
        ++kept;
    }
    // Finished rooms are destroyed by being overwritten above or cut off here.
    rooms.resize(kept);
    tickedRooms = keptTicked;
}

void MatchHost::MarkPending(Match* room) {
    // A room listed twice would be flushed twice, and a finished one would then have its outcome
    // stored twice.
    if (std::find(pendingRooms.begin(), pendingRooms.end(), room) == pendingRooms.end())
        pendingRooms.push_back(room);
}

void MatchHost::Flush() {
    if (pendingRooms.empty())
        return;
    bool anyOver = false;
    // The list is taken first: a room noted while the others are being sent waits for the next flush rather
    // than being walked while the list changes.
    std::vector<Match*> flushing;
    flushing.swap(pendingRooms);
    for (Match* room : flushing)
        anyOver = FlushRoom(*room) || anyOver;
    // Removal waits until the loop is done, because flushing still points at the rooms.
    if (anyOver)
        RemoveFinished();
}

bool MatchHost::FlushRoom(Match& room) {
    // Taken before the check for the end, so that a finished room's last events travel with its
    // result instead of being sent right away.
    std::vector<OutboxEntry> events = room.TakeOutbox();
    if (room.IsOver()) {
        Finish(room, std::move(events));
        return true;
    }
    for (OutboxEntry& entry : events)
        if (!entry.ToBot && entry.Event)
            channel.SendToPlayer(entry.PlayerID, *entry.Event);
    return false;
}

void MatchHost::Finish(Match& match, std::vector<OutboxEntry> lastEvents) {
    // The players are free to search again from here on, even while the outcome is still being
    // stored.
    for (Seat seat : {Seat::First, Seat::Second})
        if (!match.Player(seat).IsBot)
            roomOfPlayer.erase(match.Player(seat).PlayerID);
    const MatchResult& result = match.Result();
    ServerLog::Debug(fmt::format("Match ended ({}): {} {}, {} {}", MatchEndReasonName(result.Reason),
                           result.Seats[0].PlayerID, SeatOutcomeName(result.Seats[0].Outcome), result.Seats[1].PlayerID,
                           SeatOutcomeName(result.Seats[1].Outcome)));
    // A finished match's outcome is stored before its end events go out, so that a result a player was shown is
    // never lost.
    auto held = std::make_shared<std::vector<OutboxEntry>>(std::move(lastEvents));
    // The callback captures the channel and not the host, so a late answer needs only the channel
    // to be alive.
    PlayerChannel& players = channel;
    // The match is destroyed soon after this call, so an implementation that stores later needs
    // its own copy of the result. The events sit behind a shared pointer because std::function
    // requires a copyable callable.
    accounts.StoreResult(result, [held, &players](bool stored) {
        // A failed store is logged and the end events still go out.
        if (!stored)
            ServerLog::Error("The outcome of a match could not be stored");
        for (OutboxEntry& entry : *held)
            if (!entry.ToBot && entry.Event)
                players.SendToPlayer(entry.PlayerID, *entry.Event);
    });
}

} // namespace Quillmere::Server
