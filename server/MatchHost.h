#pragma once
// Matchmaking and the running matches: pairs searching players (or seats the computer opponent after a
// while), forwards match requests to the player's room, sends the rooms' events and stores the outcomes.

#include "server/MatchAccounts.h"
#include "server/PlayerChannel.h"
#include "server/ServerOptions.h"
#include "server/match/Match.h"

#include "messages/Records.h"

#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace Quillmere::Server {

class MatchHost {
public:
    // A searching player without a connection keeps the place this long, so that a reconnect finds it.
    static constexpr std::chrono::seconds SearchGrace{30};

    using FindAnswer = std::function<void(Models::FindMatchResponse)>;

    MatchHost(MatchAccounts& accounts, PlayerChannel& channel, const ServerOptions& options, std::mt19937_64& random);
    ~MatchHost();

    // Answers once the player's seat is known (at once for a player already in a room).
    void FindMatch(int playerId, const Models::FindMatchRequest& request, MatchClock::time_point now,
                   FindAnswer answer);
    bool IsInRoom(int playerId) const;
    bool IsSearching(int playerId) const;

    // The requests of a player in a room; Invalid replies when the player is in none.
    std::unique_ptr<Models::PlayerBackResponse> PlayerBack(int playerId, MatchClock::time_point now);
    std::unique_ptr<Models::MovePawnResponse> MovePawn(int playerId, const Models::MovePawnRequest& request,
                                                       MatchClock::time_point now);
    std::unique_ptr<Models::MovePawnEndedResponse> MovePawnEnded(int playerId, MatchClock::time_point now);
    std::unique_ptr<Models::UseNukeResponse> UseNuke(int playerId, MatchClock::time_point now);
    std::unique_ptr<Models::UseBoosterResponse> UseBooster(int playerId, MatchClock::time_point now);
    std::unique_ptr<Models::ResignResponse> Resign(int playerId, MatchClock::time_point now);

    // One period of the match clock: pairs searchers and seats computer opponents, then advances every room
    // once, oldest first. The rooms may be advanced in slices with other work in between (a move need not wait
    // behind thousands of rooms): BeginTick starts the period, TickRooms advances and flushes the next rooms of
    // it and is true while some are left. A room that opens meanwhile is advanced in the same period.
    void BeginTick(MatchClock::time_point now);
    bool TickRooms(MatchClock::time_point now, std::size_t count);
    // The whole period at once.
    void Tick(MatchClock::time_point now);
    // Sends what the rooms touched since the last flush have queued and closes the finished ones; run after each
    // reply has gone out. Only a request, a new pairing or a tick queues events, so no other room has any to send.
    // A finished room's last events wait until its outcome is stored.
    void Flush();

    std::size_t RoomCount() const { return rooms.size(); }
    // The player's room, for a look at its state; null when the player is in none.
    const Match* RoomOfPlayer(int playerId) const { return RoomOf(playerId); }
    std::size_t SearchingCount() const { return searching.size(); }

private:
    struct Search {
        MatchPlayerConfig Seat;
        MatchClock::time_point Since;
        std::optional<MatchClock::time_point> LostConnectionAt;
    };

    Match* RoomOf(int playerId) const;
    // Ticks the player's room to now; the room, or null.
    Match* Touch(int playerId, MatchClock::time_point now);
    void Pair(MatchClock::time_point now);
    void Start(MatchPlayerConfig first, MatchPlayerConfig second, MatchClock::time_point now);
    // The search, once the seat is known.
    Models::FindMatchResponse JoinSearch(int playerId, std::optional<MatchPlayerConfig> seat, MatchClock::time_point now);
    void Finish(Match& match, std::vector<OutboxEntry> lastEvents);
    // Notes a room that may have queued events since the last flush.
    void MarkPending(Match* room);
    // Sends one room's queued events; true when the room is over and its end has been handed to storage.
    bool FlushRoom(Match& room);
    // Drops the finished rooms, keeping the place of the period's walk.
    void RemoveFinished();

    MatchAccounts& accounts;
    PlayerChannel& channel;
    const ServerOptions& options;
    std::mt19937_64& random;
    std::vector<Search> searching;
    std::vector<std::unique_ptr<Match>> rooms;
    std::unordered_map<int, Match*> roomOfPlayer;
    // The rooms with events that may wait for the next flush: a handful, however many rooms run.
    std::vector<Match*> pendingRooms;
    // The rooms before this index have been advanced in the current period.
    std::size_t tickedRooms = 0;
};

} // namespace Quillmere::Server
