/*
 * Plays matches with bots on simulated time and checks the events that the seats receive. A test
 * builds a configuration, steps the match in ticks of 50 ms and empties the outbox as it goes, so
 * an event can be dated to the tick that produced it. Whole matches run through PlayToTheEnd,
 * which returns a Recording to be filtered by seat and event type. The last two tests drive the
 * ticks themselves, because one prepares a lock first and the other stops before the first pick.
 */
#include "server/match/BotPlayer.h"

#include "MatchFixture.h"
#include "server/match/Match.h"

#include <gtest/gtest.h>

#include <map>

namespace Quillmere::Server {
namespace {

using namespace Testing;

// What the clients of a whole match saw, collected tick by tick from the outbox.
struct Recording {
    // Owns the events, so the pointers that Of returns are valid only while this recording lives
    // and its list is unchanged.
    std::vector<std::pair<MatchClock::time_point, OutboxEntry>> Events;
    int Ticks = 0;

    // Picks the events of one type sent to one seat, in the order they were recorded. The
    // dynamic_cast yields null for other types, which are skipped.
    template <class Event>
    std::vector<std::pair<MatchClock::time_point, const Event*>> Of(Seat to) const
    {
        std::vector<std::pair<MatchClock::time_point, const Event*>> found;
        for (const auto& [time, entry] : Events)
            if (entry.To == to)
                if (const auto* event = dynamic_cast<const Event*>(entry.Event.get()))
                    found.emplace_back(time, event);
        return found;
    }
};

// Ticks every 50 ms, as the server does, for at most the match length and a margin.
Recording PlayToTheEnd(Match& match)
{
    Recording recording;
    // Events already queued at creation are taken before the first tick and dated with the match's
    // own time.
    for (auto& entry : match.TakeOutbox())
        recording.Events.emplace_back(match.Now(), std::move(entry));
    // The limit keeps a match that never ends from looping forever; the callers' check of IsOver
    // then fails instead.
    const auto limit = match.EndTime() + std::chrono::seconds(5);
    for (auto now = match.Now(); !match.IsOver() && now <= limit; now += Ms(50)) {
        match.Tick(now);
        ++recording.Ticks;
        // Emptied after every tick, because the recorded time is that of the tick and a later
        // drain would date events too late.
        for (auto& entry : match.TakeOutbox())
            recording.Events.emplace_back(now, std::move(entry));
    }
    return recording;
}

// Only the seed and the two boosters vary between callers; levels, charge limits and the starting
// time come from TwoPlayers.
MatchConfig TwoBots(std::uint64_t seed, BoosterEffect first, BoosterEffect second)
{
    MatchConfig config = TwoPlayers(seed);
    // Distinct ids, so that the status events tell the two towers apart.
    config.Players[0].PlayerID = 77;
    config.Players[0].IsBot = true;
    config.Players[0].Booster = first;
    config.Players[1].PlayerID = 0;
    config.Players[1].IsBot = true;
    config.Players[1].Booster = second;
    return config;
}

struct BotMatchCase {
    std::uint64_t Seed;
    BoosterEffect First;
    BoosterEffect Second;
};

class BotVersusBot : public ::testing::TestWithParam<BotMatchCase> {};

TEST_P(BotVersusBot, PlaysAWholeMatchToItsEndConsistently)
{
    const BotMatchCase c = GetParam();
    Match match(TwoBots(c.Seed, c.First, c.Second));
    const Recording recording = PlayToTheEnd(match);
    ASSERT_TRUE(match.IsOver());
    EXPECT_NE(match.Result().Reason, MatchEndReason::Resignation);

    for (Seat seat : {Seat::First, Seat::Second}) {
        // Each seat's view: the last reported health of each tower matches the end.
        std::map<std::int32_t, std::int32_t> health{{77, 100}, {0, 100}};
        // Later events overwrite earlier ones, so the map ends with the last report. A tower that
        // was never hit or healed keeps the initial 100.
        for (const auto& [time, status] : recording.Of<Models::PlayerStatusUpdatedEvent>(seat))
            health[status->PlayerID] = status->FinalHealth;
        const auto end = recording.Of<Models::MatchEndEvent>(seat);
        ASSERT_EQ(end.size(), 1u);
        // Index 0 is the first seat's tower in both views, whichever seat receives the event.
        EXPECT_EQ(end[0].second->PlayersHealth->at(0), health[77]);
        EXPECT_EQ(end[0].second->PlayersHealth->at(1), health[0]);

        // The opponent's walk is never cut short: its end comes after the walk the client shows, and the bot
        // pauses for the roll and a thought before its next pick.
        const auto moves = recording.Of<Models::OpponentMovePawnEvent>(OtherSeat(seat));
        const auto ends = recording.Of<Models::OpponentMovePawnEndedEvent>(OtherSeat(seat));
        // Time from the start of play to the last event. At one move per 8 seconds, 120 seconds of
        // play call for at least 15 moves.
        const auto played = recording.Events.back().first - match.StartTime();
        EXPECT_GE(static_cast<double>(moves.size()), std::chrono::duration<double>(played).count() / 8.0)
            << "a bot moves all match long";
        // The match may end in the middle of a walk, which leaves a move without its end but never
        // the reverse.
        ASSERT_GE(moves.size(), ends.size());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            // A seat has one walk at a time, so the end at index i belongs to the move at index i.
            EXPECT_GE(ends[i].first - moves[i].first, Ms(900)) << "move " << i;
            // The last finished walk may have no move after it.
            if (i + 1 < moves.size()) {
                EXPECT_GE(moves[i + 1].first - ends[i].first, Ms(1800)) << "move " << i;
            }
        }
    }
    EXPECT_EQ(match.Result().Seats[0].FinalHealth, match.State(Seat::First).Health);
}

// The four cases give eight different boosters to the bots, one each.
INSTANTIATE_TEST_SUITE_P(Seeds, BotVersusBot,
                         ::testing::Values(BotMatchCase{1, BoosterEffect::Attack, BoosterEffect::Lock},
                                           BotMatchCase{2, BoosterEffect::NukeForce, BoosterEffect::Shield},
                                           BotMatchCase{3, BoosterEffect::Epic, BoosterEffect::Mine},
                                           BotMatchCase{4, BoosterEffect::NukePlus, BoosterEffect::BombPlus}));

// Both matches exist side by side and are played one after the other, so random state shared
// between them would make the results differ.
TEST(BotPlayerTest, SameSeedPlaysTheSameMatch)
{
    Match a(TwoBots(42, BoosterEffect::Mine, BoosterEffect::Lock));
    Match b(TwoBots(42, BoosterEffect::Mine, BoosterEffect::Lock));
    const Recording ra = PlayToTheEnd(a);
    const Recording rb = PlayToTheEnd(b);
    ASSERT_TRUE(a.IsOver() && b.IsOver());
    EXPECT_EQ(ra.Ticks, rb.Ticks);
    EXPECT_EQ(a.Result().Reason, b.Result().Reason);
    EXPECT_EQ(a.Result().Seats[0].FinalHealth, b.Result().Seats[0].FinalHealth);
    EXPECT_EQ(a.Result().Seats[1].FinalHealth, b.Result().Seats[1].FinalHealth);
}

// Adds up six seeds, since a single match may pass without a nuke or a booster.
TEST(BotPlayerTest, FiresItsNukeAndPlaysItsBoosterOverSomeMatches)
{
    int nukes = 0;
    int boosters = 0;
    for (std::uint64_t seed = 10; seed < 16; ++seed) {
        Match match(TwoBots(seed, BoosterEffect::Attack, BoosterEffect::NukeForce));
        const Recording recording = PlayToTheEnd(match);
        // Reading one seat's events keeps a hit that is reported to both seats from counting
        // twice.
        for (const auto& [time, status] : recording.Of<Models::PlayerStatusUpdatedEvent>(Seat::First))
            nukes += status->Action == Models::PlayerAction::GotHitWithNuke;
        boosters += static_cast<int>(recording.Of<Models::BoosterActivatedEvent>(Seat::First).size());
    }
    EXPECT_GT(nukes, 3);
    EXPECT_GT(boosters, 3);
}

TEST(BotPlayerTest, NeverMovesWithALockedFirstDie)
{
    MatchConfig config = TwoPlayers(5);
    config.Players[1].PlayerID = 0;
    config.Players[1].IsBot = true;
    Match match(config);
    // Brings the match to the start of play before the booster is used.
    match.Tick(match.StartTime());
    // The first seat is configured with Attack, so the Lock is put in place directly, with the two
    // charges its configuration asks for.
    match.MutableRules().MutableState(Seat::First).Booster = BoosterEffect::Lock;
    match.MutableRules().MutableState(Seat::First).BoosterCharge = 2;
    ASSERT_TRUE(IsValid(*match.UseBooster(FirstId)));
    // Drops what was sent so far, so that the loop sees only later events.
    match.TakeOutbox();

    int moves = 0;
    for (auto now = match.Now(); now < match.StartTime() + std::chrono::seconds(30); now += Ms(50)) {
        match.Tick(now);
        // The first seat never moves here, so every opponent move found is the bot's and the
        // receiver needs no check.
        for (const auto& entry : match.TakeOutbox())
            if (const auto* move = dynamic_cast<const Models::OpponentMovePawnEvent*>(entry.Event.get())) {
                ++moves;
                // Each finished move rolls once, so the lock of three rolls covers exactly the
                // first three moves.
                if (moves <= 3) {
                    EXPECT_EQ(move->DiceIndex, 1) << "the first die is locked for three rolls";
                }
            }
        // Checked after every tick, because the moves alone would not show an attempt that was
        // refused.
        if (match.LastRefusal() == ActionRefusal::FirstDieLocked) {
            ADD_FAILURE() << "the bot tried the locked die";
        }
    }
    // A fourth move shows that the bot plays on after the lock has run out.
    EXPECT_GE(moves, 4);
}

TEST(BotPlayerTest, WaitsForThePlayToBegin)
{
    MatchConfig config = TwoPlayers(6);
    config.Players[1].PlayerID = 0;
    config.Players[1].IsBot = true;
    Match match(config);
    // Discards the events of creation, so the final check covers the ticks alone, for both seats.
    match.TakeOutbox();
    // The bound is exclusive: play starts on a whole second after Origin, so the last tick comes
    // 1750 ms into play.
    for (auto now = Origin(); now < match.StartTime() + Ms(1800); now += Ms(50))
        match.Tick(now);
    EXPECT_TRUE(match.TakeOutbox().empty()) << "no pick before the roll and a moment's thought";
    EXPECT_EQ(match.State(Seat::Second).Position, 0);
}

} // namespace
} // namespace Quillmere::Server
