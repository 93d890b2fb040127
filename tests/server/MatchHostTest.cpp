// Matchmaking and the rooms on a virtual clock: who is paired with whom and when, what a searcher who drops
// keeps, and in which order the rooms' events reach the players.

#include "tests/server/MetaGameFixture.h"

#include "server/MatchHost.h"
#include "server/PlayerChannel.h"

#include <set>

namespace Quillmere::Server::Testing {
namespace {

namespace M = Models;
using namespace std::chrono_literals;

// The players' connections, as the rooms see them: who is online, and what each one was sent.
class RecordingChannel final : public PlayerChannel {
public:
    explicit RecordingChannel(AccountBook& accountBook) : book(accountBook) {}

    // Stands in for the network: the event is kept only if the player is online at this moment, so
    // a player who comes back later doesn't get what was sent meanwhile.
    void SendToPlayer(int playerId, const M::Message& event) override {
        if (!online.contains(playerId))
            return;
        // The event is only borrowed for the call, so a clone is stored for the test to look at
        // later.
        Sent.push_back({playerId, event.Clone()});
        // What the player's account held when the end reached the player.
        if (dynamic_cast<const M::MatchEndEvent*>(&event))
            if (std::optional<Account> account = book.Read(playerId))
                GamesWhenEndArrived.push_back(account->Games);
    }
    bool IsConnected(int playerId) const override { return online.contains(playerId); }

    void SetOnline(int playerId, bool isOnline) {
        if (isOnline)
            online.insert(playerId);
        else
            online.erase(playerId);
    }

    // Picks one player's events of one type, in the order they were sent. The pointers lead into
    // Sent: they survive further sends, since growing the vector moves only the owning pointers,
    // but clearing Sent leaves them dangling.
    template <class Event>
    std::vector<const Event*> EventsOf(int playerId) const {
        std::vector<const Event*> found;
        for (const auto& [to, event] : Sent)
            if (to == playerId)
                if (const auto* typed = dynamic_cast<const Event*>(event.get()))
                    found.push_back(typed);
        return found;
    }

    // Recipient and event in one sequence across all players, so that a test can also compare the
    // order between players.
    std::vector<std::pair<int, std::unique_ptr<M::Message>>> Sent;
    // One entry for each end delivered to an online player whose account can be read. The computer
    // has id 0, which no test sets online, so it adds none.
    std::vector<int> GamesWhenEndArrived;

private:
    AccountBook& book;
    std::set<int> online;
};

// Puts a match host on top of the fixture's accounts and ledger. Each call to the host is given
// its time, so no test sleeps. Several tests change options after the host is built and count on
// it seeing the new values.
class MatchHostTest : public MetaGameFixture {
protected:
    MatchHostTest() {
        options.BotAfterSeconds = 8;
        options.MatchSeconds = 60;
        channel = std::make_unique<RecordingChannel>(*book);
        host = std::make_unique<MatchHost>(*ledger, *channel, options, random);
    }

    int OnlinePlayer(const std::string& deviceId) {
        const int id = NewPlayer(deviceId);
        channel->SetOnline(id, true);
        return id;
    }

    // Runs one search and returns its result. The callback writes into a local variable, so it has
    // to run before FindMatch returns, which the expectation checks. Without an answer the result
    // is NotEnoughResource, so a caller expecting OK fails as well.
    M::FindMatchResponseResult Find(int playerId, int boosterId, MatchClock::time_point at) {
        M::FindMatchRequest request;
        request.BoosterID = boosterId;
        std::optional<M::FindMatchResponse> answer;
        host->FindMatch(playerId, request, at, [&answer](M::FindMatchResponse response) { answer = response; });
        EXPECT_TRUE(answer) << "the ledger answers at once";
        return answer ? answer->Result : M::FindMatchResponseResult::NotEnoughResource;
    }

    // Players at t0, each seated at once against the computer in a room of its own, oldest room first.
    std::vector<int> PlayersAgainstTheComputer(const std::string& prefix, int count) {
        // With no wait, a searcher is seated without any Tick, so nobody is left searching for the
        // next player to be paired with.
        options.BotAfterSeconds = 0;
        std::vector<int> players;
        for (int i = 0; i < count; ++i) {
            players.push_back(OnlinePlayer(prefix + std::to_string(i)));
            EXPECT_EQ(Find(players.back(), 1, t0), M::FindMatchResponseResult::OK);
        }
        // Sends the starts of all the rooms now, so that a test can clear Sent and then see only
        // what it causes itself.
        host->Flush();
        return players;
    }

    const MatchClock::time_point t0 = MatchClock::time_point{} + 1h;
    std::unique_ptr<RecordingChannel> channel;
    // Declared after the channel and therefore destroyed before it; the ledger, options and random
    // source in the base class outlive both.
    std::unique_ptr<MatchHost> host;
};

// The second search completes the pair, although the two ask for different boosters, 1 and 2. The
// third finds nobody left to play.
TEST_F(MatchHostTest, TwoSearchersArePairedFirstComeFirstPaired) {
    const int a = OnlinePlayer("host-a");
    const int b = OnlinePlayer("host-b");
    const int c = OnlinePlayer("host-c");
    EXPECT_EQ(Find(a, 1, t0), M::FindMatchResponseResult::OK);
    EXPECT_EQ(Find(b, 2, t0 + 1s), M::FindMatchResponseResult::OK);
    EXPECT_EQ(Find(c, 1, t0 + 2s), M::FindMatchResponseResult::OK);
    host->Flush();

    EXPECT_TRUE(host->IsInRoom(a) && host->IsInRoom(b));
    EXPECT_TRUE(host->IsSearching(c)) << "the third waits for the next one";
    // Read from the later searcher's side: both seats are listed in the one start event, so it
    // shows the order as well as the pairing.
    const auto starts = channel->EventsOf<M::MatchStartEvent>(b);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]->RoomPlayers->at(0).RoomPlayerInfo->PlayerID, a) << "the earlier searcher sits first";
    EXPECT_EQ(starts[0]->RoomPlayers->at(1).RoomPlayerInfo->PlayerID, b);
}

// How long a lone searcher has waited when the host ticks, and whether the computer should have
// joined by then.
struct BotWait {
    const char* Name;
    std::chrono::milliseconds Waited;
    bool BotSeated;
};

class BotAfter : public MatchHostTest, public ::testing::WithParamInterface<BotWait> {};

TEST_P(BotAfter, ALoneSearcherGetsTheComputerOnceTheWaitIsOver) {
    const int lone = OnlinePlayer("host-lone");
    ASSERT_EQ(Find(lone, 1, t0), M::FindMatchResponseResult::OK);
    // The single tick both seats the computer and sends the start, so no Flush is needed before
    // the events are read.
    host->Tick(t0 + GetParam().Waited);
    EXPECT_EQ(host->IsInRoom(lone), GetParam().BotSeated);
    const auto starts = channel->EventsOf<M::MatchStartEvent>(lone);
    ASSERT_EQ(starts.size(), GetParam().BotSeated ? 1u : 0u);
    if (GetParam().BotSeated) {
        EXPECT_EQ(starts[0]->RoomPlayers->at(0).RoomPlayerInfo->PlayerID, lone);
        EXPECT_EQ(starts[0]->RoomPlayers->at(1).RoomPlayerInfo->PlayerID, 0) << "the computer sits second";
    }
}

// The wait is 8 seconds and its end counts as over: 7999 ms is still too early, 8000 ms is enough.
INSTANTIATE_TEST_SUITE_P(Waits, BotAfter,
                         ::testing::Values(BotWait{"JustBefore", 7999ms, false}, BotWait{"Exactly", 8000ms, true},
                                           BotWait{"Later", 20000ms, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// Away counts from the tick that first finds the player offline, not from the start of the search.
struct Dropout {
    const char* Name;
    std::chrono::seconds Away;
    bool BackOnline;
    bool KeepsThePlace;
};

class SearchGrace : public MatchHostTest, public ::testing::WithParamInterface<Dropout> {};

TEST_P(SearchGrace, ADroppedSearcherKeepsThePlaceForAWhile) {
    // An hour's wait keeps the computer out of the test, which ends about a minute after t0. A
    // searcher who is no longer searching has then lost the place and not been seated.
    options.BotAfterSeconds = 3600;
    const int dropped = OnlinePlayer("host-dropped");
    ASSERT_EQ(Find(dropped, 1, t0), M::FindMatchResponseResult::OK);
    channel->SetOnline(dropped, false);
    // The host learns of the absence on this tick, so the grace runs from t0 + 1s. The next tick
    // comes exactly Away later.
    host->Tick(t0 + 1s);
    if (GetParam().BackOnline)
        channel->SetOnline(dropped, true);
    host->Tick(t0 + 1s + GetParam().Away);
    EXPECT_EQ(host->IsSearching(dropped), GetParam().KeepsThePlace);

    // While away, nobody is paired with the dropped searcher.
    if (!GetParam().BackOnline && GetParam().KeepsThePlace) {
        // The dropped player is still in the queue here, so a second searcher would be the natural
        // partner if the host didn't check the connection.
        const int other = OnlinePlayer("host-other");
        ASSERT_EQ(Find(other, 1, t0 + 1s + GetParam().Away), M::FindMatchResponseResult::OK);
        EXPECT_FALSE(host->IsInRoom(dropped));
    }
}

// The grace is 30 seconds and its end counts as over: 29 keeps the place, 30 loses it. A player
// who is back before the second tick keeps it even after 60.
INSTANTIATE_TEST_SUITE_P(Absences, SearchGrace,
                         ::testing::Values(Dropout{"ShortAbsence", 29s, false, true},
                                           Dropout{"GraceOver", 30s, false, false},
                                           Dropout{"BackInTime", 60s, true, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(MatchHostTest, FindMatchInARoomSendsTheStartAgainAfterTheReply) {
    const int a = OnlinePlayer("host-again");
    ASSERT_EQ(Find(a, 1, t0), M::FindMatchResponseResult::OK);
    host->Tick(t0 + 8s);
    ASSERT_TRUE(host->IsInRoom(a));
    // Removes the first start, so that the one counted below can only be the repeat.
    channel->Sent.clear();

    // Asking again with booster 2 is answered OK but changes nothing: the room stays as it is, and
    // its start waits for the Flush, after the reply.
    EXPECT_EQ(Find(a, 2, t0 + 9s), M::FindMatchResponseResult::OK);
    EXPECT_TRUE(channel->Sent.empty()) << "nothing may overtake the reply";
    host->Flush();
    ASSERT_EQ(channel->EventsOf<M::MatchStartEvent>(a).size(), 1u);
    EXPECT_EQ(channel->EventsOf<M::MatchStartEvent>(a)[0]->RoomPlayers->at(0).RoomPlayerInfo->BoosterID, 1)
        << "the room keeps the booster it was made with";
    EXPECT_EQ(host->RoomCount(), 1u);
}

TEST_F(MatchHostTest, TheEndReachesThePlayersOnlyOnceTheOutcomeIsStored) {
    const int a = OnlinePlayer("host-end-a");
    const int b = OnlinePlayer("host-end-b");
    ASSERT_EQ(Find(a, 1, t0), M::FindMatchResponseResult::OK);
    ASSERT_EQ(Find(b, 1, t0), M::FindMatchResponseResult::OK);
    host->Flush();
    ASSERT_TRUE(host->IsInRoom(a));

    EXPECT_EQ(host->Resign(a, t0 + 5s)->RequestValidityState, M::RequestValidityState::Valid);
    host->Flush();
    // Both accounts are new, so each must already show its first game when the end arrives. An end
    // sent before the ledger had stored the outcome would record 0.
    EXPECT_EQ(channel->GamesWhenEndArrived, (std::vector<int>{1, 1}));
    EXPECT_EQ(host->RoomCount(), 0u);
    EXPECT_FALSE(host->IsInRoom(a) || host->IsInRoom(b));
    // The flush that sent the end also removed the room, so there is nothing left to come back to.
    EXPECT_EQ(host->PlayerBack(a, t0 + 6s)->RequestValidityState, M::RequestValidityState::Invalid);
}

TEST_F(MatchHostTest, OneFlushSendsEveryRoomTheRequestsSinceTheLastReached) {
    // Three players, each against the computer, in rooms of their own; two of them resign before the next flush.
    const std::vector<int> players{OnlinePlayer("host-many-a"), OnlinePlayer("host-many-b"),
                                   OnlinePlayer("host-many-c")};
    // Each searches alone, so that each gets the computer.
    for (int player : players) {
        // The search is dated t0 in each round, so the tick at t0 + 8s always finds a wait of
        // exactly 8 seconds. The players before are already in rooms and can't be paired with this
        // one.
        ASSERT_EQ(Find(player, 1, t0), M::FindMatchResponseResult::OK);
        host->Tick(t0 + 8s);
        ASSERT_EQ(channel->EventsOf<M::MatchStartEvent>(player).size(), 1u) << "the tick sends the room's start";
    }
    ASSERT_EQ(host->RoomCount(), 3u);

    // Two rooms now have events waiting for a single Flush. A host that remembered only the room
    // of the latest request would leave the first player without an end.
    ASSERT_EQ(host->Resign(players[0], t0 + 9s)->RequestValidityState, M::RequestValidityState::Valid);
    ASSERT_EQ(host->Resign(players[1], t0 + 9s)->RequestValidityState, M::RequestValidityState::Valid);
    host->Flush();
    EXPECT_EQ(channel->EventsOf<M::MatchEndEvent>(players[0]).size(), 1u) << "the earlier request's room is not skipped";
    EXPECT_EQ(channel->EventsOf<M::MatchEndEvent>(players[1]).size(), 1u);
    EXPECT_TRUE(channel->EventsOf<M::MatchEndEvent>(players[2]).empty());
    EXPECT_EQ(host->RoomCount(), 1u);

    // The room left still plays on, and still hears its end at once after its own request.
    ASSERT_EQ(host->Resign(players[2], t0 + 10s)->RequestValidityState, M::RequestValidityState::Valid);
    host->Flush();
    EXPECT_EQ(channel->EventsOf<M::MatchEndEvent>(players[2]).size(), 1u);
    EXPECT_EQ(host->RoomCount(), 0u);
}

// A tick advanced in slices, with requests in between, as the server runs it: each slice gets a time of its own,
// so a room's clock tells which slice advanced it, and a skipped or doubled room shows.
TEST_F(MatchHostTest, ATickInSlicesAdvancesEveryRoomOnceInOrder) {
    const std::vector<int> players = PlayersAgainstTheComputer("host-slice-", 7);
    ASSERT_EQ(host->RoomCount(), 7u);

    const auto period = t0 + 1s;
    // One millisecond per slice is enough to tell from a room's clock which slice advanced it
    // last.
    const auto slice = [&](int k) { return period + std::chrono::milliseconds(k); };
    host->BeginTick(period);
    EXPECT_TRUE(host->TickRooms(slice(1), 2));
    // A room already advanced and one still waiting end between two slices, and a room opens.
    ASSERT_EQ(host->Resign(players[0], slice(1))->RequestValidityState, M::RequestValidityState::Valid);
    // Removing room 0, already passed, moves the later ones forward: a plain index of 2 would now
    // point at player 3's room and skip player 2's. Removing room 3 takes away one still to come.
    ASSERT_EQ(host->Resign(players[3], slice(1))->RequestValidityState, M::RequestValidityState::Valid);
    host->Flush();
    const int newcomer = OnlinePlayer("host-slice-newcomer");
    // The wait is still zero from the helper, so the newcomer gets a room at once, behind the
    // others: seven less two plus one makes six.
    ASSERT_EQ(Find(newcomer, 1, slice(1)), M::FindMatchResponseResult::OK);
    host->Flush();
    ASSERT_EQ(host->RoomCount(), 6u);
    EXPECT_TRUE(host->TickRooms(slice(2), 2));
    EXPECT_TRUE(host->TickRooms(slice(3), 2));
    EXPECT_FALSE(host->TickRooms(slice(4), 2)) << "the newcomer's room is the last of the period";

    // Player and slice number for every room still open; players 0 and 3 are missing because their
    // rooms have ended.
    const std::vector<std::pair<int, int>> expected{
        {players[1], 1}, {players[2], 2}, {players[4], 2}, {players[5], 3}, {players[6], 3}, {newcomer, 4}};
    for (const auto& [player, k] : expected) {
        const Match* room = host->RoomOfPlayer(player);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->Now(), slice(k)) << "player " << player << " should have been advanced by slice " << k;
    }
}

TEST_F(MatchHostTest, ASliceSendsTheEventsOfTheRoomsItAdvanced) {
    const std::vector<int> players = PlayersAgainstTheComputer("host-slice-end-", 5);
    ASSERT_EQ(host->RoomCount(), 5u);
    channel->Sent.clear();

    // Long after the clocks ran out: each room ends as it is advanced, and its end goes out with its slice.
    host->BeginTick(t0 + 10min);
    ASSERT_TRUE(host->TickRooms(t0 + 10min, 2));
    std::vector<int> ended;
    for (const auto& [to, event] : channel->Sent)
        if (dynamic_cast<const M::MatchEndEvent*>(event.get()))
            ended.push_back(to);
    // Only the two oldest rooms were advanced, so only their ends are out, in room order and
    // without a Flush.
    EXPECT_EQ(ended, (std::vector<int>{players[0], players[1]}));
    EXPECT_EQ(host->RoomCount(), 3u);
    // Three rooms remain: the next call takes two and returns true, the one after takes the last
    // and returns false.
    while (host->TickRooms(t0 + 10min, 2))
        ;
    EXPECT_EQ(host->RoomCount(), 0u);
    // Counts over all slices, so a room ended twice or passed over would show here.
    for (int player : players)
        EXPECT_EQ(channel->EventsOf<M::MatchEndEvent>(player).size(), 1u) << "player " << player;
}

TEST_F(MatchHostTest, APairingMadeByOneRequestReachesBothPlayersAtOnce) {
    const int waiting = OnlinePlayer("host-pair-waiting");
    const int asking = OnlinePlayer("host-pair-asking");
    ASSERT_EQ(Find(waiting, 1, t0), M::FindMatchResponseResult::OK);
    // Nothing has been paired yet, so the starts counted below come from the second request alone.
    host->Flush();
    ASSERT_EQ(Find(asking, 1, t0 + 1s), M::FindMatchResponseResult::OK);
    host->Flush();
    EXPECT_EQ(channel->EventsOf<M::MatchStartEvent>(waiting).size(), 1u)
        << "the player who did not ask is in the new room too";
    EXPECT_EQ(channel->EventsOf<M::MatchStartEvent>(asking).size(), 1u);
}

TEST_F(MatchHostTest, EventsForAPlayerWithoutAConnectionAreDropped) {
    const int a = OnlinePlayer("host-away-a");
    const int b = OnlinePlayer("host-away-b");
    ASSERT_EQ(Find(a, 1, t0), M::FindMatchResponseResult::OK);
    ASSERT_EQ(Find(b, 1, t0), M::FindMatchResponseResult::OK);
    host->Flush();
    // Goes offline only after the room has started, so the match itself goes on and just the
    // delivery fails.
    channel->SetOnline(b, false);
    channel->Sent.clear();
    ASSERT_EQ(host->Resign(a, t0 + 5s)->RequestValidityState, M::RequestValidityState::Valid);
    host->Flush();
    EXPECT_EQ(channel->EventsOf<M::MatchEndEvent>(a).size(), 1u);
    EXPECT_TRUE(channel->EventsOf<M::MatchEndEvent>(b).empty());
    // Read from the database: the win is stored with the outcome and doesn't depend on the end
    // being delivered.
    EXPECT_EQ(Load(b).Wins, 1) << "the absent winner is still paid";
}

} // namespace
} // namespace Quillmere::Server::Testing
