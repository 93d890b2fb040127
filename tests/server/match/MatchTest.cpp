/*
 * Drives a Match through its requests and its clock, then checks the replies it gives, the events
 * it queues for each seat and the result it settles on. Time is whatever the tests pass to Tick,
 * so deadlines are checked to the millisecond without waiting. Events pile up in the match until
 * TakeOutbox drains them, so a test drains before the step it wants to look at, and an empty
 * outbox then proves that the step sent nothing. Dice, tokens, charges and health are written
 * straight into the rules state where a test needs known numbers.
 */
#include "server/match/Match.h"

#include "MatchFixture.h"
#include "server/ServerDateTime.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quillmere::Server {
namespace {

using namespace Testing;

class MatchTest : public ::testing::Test {
protected:
    // The default argument lets the test framework build the fixture without arguments, and the
    // parameterised fixtures below inherit the same two-player match.
    explicit MatchTest(MatchConfig config = TwoPlayers()) : match(std::make_unique<Match>(std::move(config))) {}

    // Moves the clock to the first moment of play and throws away what was queued so far, the
    // start events included, so that later outbox counts hold just what the test itself caused.
    void StartPlay()
    {
        match->Tick(match->StartTime());
        match->TakeOutbox();
    }

    // Writes past the request checks and queues no event, so a test can set up a position without
    // disturbing the outbox it is about to count.
    SideState& Mutable(Seat seat) { return match->MutableRules().MutableState(seat); }

    std::unique_ptr<Match> match;
};

// Compares field by field so that a failure names the field that differs. A field added to
// PlayerRoundInfo goes unchecked until it gets a line here.
void ExpectSameRound(const Models::PlayerRoundInfo& a, const Models::PlayerRoundInfo& b)
{
    EXPECT_EQ(a.Dices, b.Dices);
    EXPECT_EQ(a.TileTokens, b.TileTokens);
    EXPECT_EQ(a.Position, b.Position);
    EXPECT_EQ(a.Health, b.Health);
    EXPECT_EQ(a.NukeChargeAmount, b.NukeChargeAmount);
    EXPECT_EQ(a.BoosterChargeAmount, b.BoosterChargeAmount);
    EXPECT_EQ(a.IsFirstDiceLocked, b.IsFirstDiceLocked);
    EXPECT_EQ(a.RemainingRollingDicesToUnlockFirstDice, b.RemainingRollingDicesToUnlockFirstDice);
}

TEST_F(MatchTest, BothSeatsGetTheSameStartInRoomOrder)
{
    // No Tick has run yet: the start events are queued by building the match, one for each seat.
    const auto outbox = match->TakeOutbox();
    ASSERT_EQ(outbox.size(), 2u);
    for (Seat seat : {Seat::First, Seat::Second}) {
        const auto starts = EventsFor<Models::MatchStartEvent>(outbox, seat);
        ASSERT_EQ(starts.size(), 1u);
        const Models::MatchStartEvent& start = *starts[0];
        // Stops the test before the at() calls and dereferences below if the room is absent or has
        // the wrong size.
        ASSERT_TRUE(start.RoomPlayers && start.RoomPlayers->size() == 2);
        // Both passes of the loop expect the first player at index 0, so the room order is fixed
        // and does not put the receiver first.
        EXPECT_EQ(start.RoomPlayers->at(0).RoomPlayerInfo->PlayerID, FirstId);
        EXPECT_EQ(start.RoomPlayers->at(0).RoomPlayerInfo->Username, "first");
        EXPECT_EQ(start.RoomPlayers->at(1).RoomPlayerInfo->PlayerID, SecondId);
        EXPECT_EQ(start.RoomPlayers->at(1).RoomPlayerInfo->BoosterID, 12);
        const Models::PlayerRoundInfo& round = *start.RoomPlayers->at(0).PlayerRoundInfo;
        EXPECT_EQ(round.Health, 100);
        EXPECT_EQ(round.Position, 0);
        EXPECT_EQ(round.Dices->size(), 2u);
        EXPECT_EQ(round.TileTokens->size(), 24u);
        EXPECT_EQ(round.BoosterGameplayProperties->DiceNumber, 6);
        EXPECT_EQ(round.BoosterGameplayProperties->RequiredDicesToFill, 2);

        const auto begins = ServerDateTime::Parse(start.MatchStartDateTimeString.value_or(""));
        const auto ends = ServerDateTime::Parse(start.MatchEndDateTimeString.value_or(""));
        ASSERT_TRUE(begins && ends);
        // The parsed times count in seconds, so the difference is the length of play, without the
        // lead time before the start.
        EXPECT_EQ(*ends - *begins, 120);
    }
    // Play starts 4 seconds after creation and lasts 120, which puts the end at 4 + 120 = 124
    // seconds.
    EXPECT_EQ(match->StartTime(), Origin() + std::chrono::seconds(4));
    EXPECT_EQ(match->EndTime(), Origin() + std::chrono::seconds(124));
}

// Builds its own Match, because the creation time and length must be in the config before the
// match is constructed.
TEST(MatchClockTest, PlayBeginsOnAWholeWallClockSecond)
{
    MatchConfig config = TwoPlayers();
    config.CreatedWallClock = WallOrigin() + Ms(300);
    config.MatchSeconds = 60;
    Match match(config);
    // Created 300 ms past a whole second, the match waits 4700 ms instead of the plain 4000: 0.3 +
    // 4.7 lands on second 5 exactly. The end follows 60 seconds later, at 4700 + 60000 = 64700 ms.
    EXPECT_EQ(match.StartTime(), Origin() + Ms(4700));
    EXPECT_EQ(match.EndTime(), Origin() + Ms(64700));
    const auto begins = ServerDateTime::Parse(match.MatchStartDateTimeString());
    ASSERT_TRUE(begins);
    // The text form carries the same moment as StartTime, 5 whole seconds after the wall clock's
    // origin, so nothing is lost when the start is written in seconds.
    EXPECT_EQ(*begins, 1767225600 + 5);
}

TEST_F(MatchTest, AMoveIsToldToTheOpponentAndItsLandingToBoth)
{
    StartPlay();
    auto moved = match->MovePawn(FirstId, 1);
    ASSERT_TRUE(IsValid(*moved));
    auto outbox = match->TakeOutbox();
    // One event in all: the mover learns the outcome from the reply, and just the opponent has to
    // be told.
    ASSERT_EQ(outbox.size(), 1u);
    const auto told = EventsFor<Models::OpponentMovePawnEvent>(outbox, Seat::Second);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]->DiceIndex, 1);

    // The pawn already stands on its new tile; put a cannon token there.
    Mutable(Seat::First).Tokens[static_cast<std::size_t>(match->State(Seat::First).Position)] = TrackToken::Damage;
    // The token is played here and not in MovePawn, which is why it could still be placed after
    // the move was accepted.
    auto ended = match->MovePawnEnded(FirstId);
    ASSERT_TRUE(IsValid(*ended));
    ASSERT_TRUE(ended->PlayerRoundInfo);
    outbox = match->TakeOutbox();
    // Both seats get the hit, and with the same content: 100 health less 6 leaves 94.
    for (Seat seat : {Seat::First, Seat::Second}) {
        const auto status = EventsFor<Models::PlayerStatusUpdatedEvent>(outbox, seat);
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0]->PlayerID, SecondId) << "the event names the player who was hit";
        EXPECT_EQ(status[0]->Action, Models::PlayerAction::GotHitWithNormalDamage);
        EXPECT_EQ(status[0]->ChangeAmount, 6);
        EXPECT_EQ(status[0]->FinalHealth, 94);
    }
    const auto endedEvents = EventsFor<Models::OpponentMovePawnEndedEvent>(outbox, Seat::Second);
    ASSERT_EQ(endedEvents.size(), 1u);
    // The mover's reply and the opponent's event must describe the same state, or the two clients
    // would show different boards.
    ExpectSameRound(*endedEvents[0]->PlayerRoundInfo, *ended->PlayerRoundInfo);
    EXPECT_TRUE(EventsFor<Models::OpponentMovePawnEndedEvent>(outbox, Seat::First).empty());
    // The tile under the pawn is empty afterwards, so the same token cannot be collected twice.
    EXPECT_EQ(ended->PlayerRoundInfo->TileTokens->at(static_cast<std::size_t>(ended->PlayerRoundInfo->Position)),
              Models::TileToken::None);
}

// One request in a form the refusal tests can loop over. The player id is left open so that the
// same list serves a stranger and a seated player, and Name tells in a failure which request it
// was.
struct RequestCase {
    const char* Name;
    std::function<bool(Match&, std::int32_t)> Call;  // true when the reply is Valid
};

// A new request on Match has to be added here to be covered by the two refusal tests below.
std::vector<RequestCase> AllRequests()
{
    return {
        {"MovePawn", [](Match& m, std::int32_t id) { return IsValid(*m.MovePawn(id, 1)); }},
        {"MovePawnEnded", [](Match& m, std::int32_t id) { return IsValid(*m.MovePawnEnded(id)); }},
        {"UseNuke", [](Match& m, std::int32_t id) { return IsValid(*m.UseNuke(id)); }},
        {"UseBooster", [](Match& m, std::int32_t id) { return IsValid(*m.UseBooster(id)); }},
        {"Resign", [](Match& m, std::int32_t id) { return IsValid(*m.Resign(id)); }},
        {"PlayerBack", [](Match& m, std::int32_t id) { return IsValid(*m.PlayerBack(id)); }},
    };
}

TEST_F(MatchTest, RequestsFromAPlayerNotInTheMatchAreInvalid)
{
    StartPlay();
    for (const RequestCase& request : AllRequests()) {
        EXPECT_FALSE(request.Call(*match, 999)) << request.Name;
        // Read right after each call, since LastRefusal speaks of the latest request and the next
        // pass would replace it.
        EXPECT_EQ(match->LastRefusal(), ActionRefusal::NotInMatch) << request.Name;
    }
    EXPECT_TRUE(match->TakeOutbox().empty());
    // The list includes Resign, so this also shows that a stranger cannot end the match.
    EXPECT_FALSE(match->IsOver());
}

TEST_F(MatchTest, AfterTheEndEveryRequestIsInvalidAndSendsNothing)
{
    StartPlay();
    ASSERT_TRUE(IsValid(*match->Resign(SecondId)));
    // Drops the events of the resignation, so that the last check sees just what the refused
    // requests sent.
    match->TakeOutbox();
    // With both charges filled, the nuke and the booster cannot be turned down for an empty card,
    // which leaves the finished match as the reason.
    Mutable(Seat::First).NukeCharge = 3;
    Mutable(Seat::First).BoosterCharge = 2;
    for (const RequestCase& request : AllRequests()) {
        EXPECT_FALSE(request.Call(*match, FirstId)) << request.Name;
        EXPECT_EQ(match->LastRefusal(), ActionRefusal::MatchOver) << request.Name;
    }
    EXPECT_TRUE(match->TakeOutbox().empty());
}

TEST_F(MatchTest, EndOfAMoveWithoutAMoveStillGivesTheState)
{
    StartPlay();
    // No walk is pending here. The report is still answered as valid with the current state, and
    // as nothing landed, nobody is told anything.
    auto reply = match->MovePawnEnded(FirstId);
    ASSERT_TRUE(IsValid(*reply));
    ASSERT_TRUE(reply->PlayerRoundInfo);
    EXPECT_EQ(*reply->PlayerRoundInfo->Dices,
              (std::vector<std::int32_t>{match->State(Seat::First).Dice[0], match->State(Seat::First).Dice[1]}));
    EXPECT_TRUE(match->TakeOutbox().empty());
}

TEST_F(MatchTest, AnUnreportedMoveEndIsFinishedByTheServer)
{
    StartPlay();
    Mutable(Seat::First).Dice = {4, 2};
    ASSERT_TRUE(IsValid(*match->MovePawn(FirstId, 0)));
    match->TakeOutbox();
    // The server allows 500 ms for each step and 3000 ms on top. A die of 4 gives 4 * 500 + 3000 =
    // 5000 ms from the move.
    const auto deadline = match->Now() + Ms(4 * 500 + 3000);

    // One millisecond early the walk is still pending and silent, and the Tick at the deadline
    // itself lands it. The pair fixes the limit as inclusive.
    match->Tick(deadline - Ms(1));
    EXPECT_TRUE(match->State(Seat::First).Pending);
    EXPECT_TRUE(match->TakeOutbox().empty());

    match->Tick(deadline);
    EXPECT_FALSE(match->State(Seat::First).Pending);
    const auto outbox = match->TakeOutbox();
    EXPECT_EQ(EventsFor<Models::OpponentMovePawnEndedEvent>(outbox, Seat::Second).size(), 1u);

    // The late report is answered with the state, and does not play the landing twice.
    auto late = match->MovePawnEnded(FirstId);
    ASSERT_TRUE(IsValid(*late));
    // The pawn stood at 0 and moved by the 4, and the late report does not move it again.
    EXPECT_EQ(late->PlayerRoundInfo->Position, 4);
    EXPECT_TRUE(match->TakeOutbox().empty());
}

TEST_F(MatchTest, FallenTowerEndsTheMatchAtOnce)
{
    StartPlay();
    // Health is set low enough for a single nuke to bring the tower down.
    Mutable(Seat::Second).Health = 5;
    Mutable(Seat::First).NukeCharge = 1;
    ASSERT_TRUE(IsValid(*match->UseNuke(FirstId)));
    ASSERT_TRUE(match->IsOver());
    const auto outbox = match->TakeOutbox();

    // Status first, then the end, to each seat.
    ASSERT_EQ(outbox.size(), 4u);
    for (Seat seat : {Seat::First, Seat::Second}) {
        const auto status = EventsFor<Models::PlayerStatusUpdatedEvent>(outbox, seat);
        ASSERT_EQ(status.size(), 1u);
        EXPECT_EQ(status[0]->Action, Models::PlayerAction::GotHitWithNuke);
        // The amount is the health really lost, the 5 points that were left, and so the final
        // health is 0 and not negative.
        EXPECT_EQ(status[0]->ChangeAmount, 5);
        EXPECT_EQ(status[0]->FinalHealth, 0);
    }
    // The last slot must hold an end event, so the match does not close before the hit that caused
    // it has been reported.
    EXPECT_NE(dynamic_cast<const Models::MatchEndEvent*>(outbox[3].Event.get()), nullptr);

    const auto won = EventsFor<Models::MatchEndEvent>(outbox, Seat::First);
    const auto lost = EventsFor<Models::MatchEndEvent>(outbox, Seat::Second);
    ASSERT_EQ(won.size(), 1u);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(won[0]->Result, Models::GameResult::Win);
    EXPECT_EQ(won[0]->TrophyChange, 30);
    EXPECT_EQ(won[0]->CoinChange, 50);
    EXPECT_EQ(lost[0]->Result, Models::GameResult::Lose);
    EXPECT_EQ(lost[0]->TrophyChange, 20) << "a magnitude: the client puts the minus sign in front";
    EXPECT_EQ(lost[0]->CoinChange, 0);
    // Healths stand in room order for winner and loser alike, so a client has to know its own seat
    // to read them.
    EXPECT_EQ(*won[0]->PlayersHealth, (std::vector<std::int32_t>{100, 0}));
    EXPECT_EQ(*lost[0]->PlayersHealth, (std::vector<std::int32_t>{100, 0}));

    const MatchResult& result = match->Result();
    EXPECT_EQ(result.Reason, MatchEndReason::HealthZero);
    EXPECT_EQ(result.Winner, Seat::First);
    // The result keeps signed changes, while the events above carry magnitudes: the loser's -20
    // here is the 20 sent to the client.
    EXPECT_EQ(result.Seats[0].TrophyDelta, 30);
    EXPECT_EQ(result.Seats[1].TrophyDelta, -20);
    // BoosterLost is empty for a seat that loses none. The loser gives up 12, the booster its seat
    // brought into the match.
    EXPECT_FALSE(result.Seats[0].BoosterLost);
    EXPECT_EQ(result.Seats[1].BoosterLost, 12);
}

// Healths at the moment time runs out, and the outcome each seat should get from them.
struct TimeUpCase {
    std::int32_t FirstHealth;
    std::int32_t SecondHealth;
    SeatOutcome First;
    SeatOutcome Second;
};

// MatchTest is already a test class, so just the parameter interface is added. TestWithParam would
// bring in a second Test base.
class EndByTime : public MatchTest, public ::testing::WithParamInterface<TimeUpCase> {};

TEST_P(EndByTime, HigherHealthWinsAndEqualHealthIsADraw)
{
    const TimeUpCase c = GetParam();
    StartPlay();
    Mutable(Seat::First).Health = c.FirstHealth;
    Mutable(Seat::Second).Health = c.SecondHealth;

    // The match still runs in its last millisecond and ends on the Tick that reaches EndTime.
    match->Tick(match->EndTime() - Ms(1));
    EXPECT_FALSE(match->IsOver());
    match->Tick(match->EndTime());
    ASSERT_TRUE(match->IsOver());
    EXPECT_EQ(match->Result().Reason, MatchEndReason::TimeUp);
    EXPECT_EQ(match->Result().Seats[0].Outcome, c.First);
    EXPECT_EQ(match->Result().Seats[1].Outcome, c.Second);

    const auto outbox = match->TakeOutbox();
    const auto end = EventsFor<Models::MatchEndEvent>(outbox, Seat::First);
    ASSERT_EQ(end.size(), 1u);
    // Compares two different enums by number, so SeatOutcome and GameResult must keep the same
    // values for the same outcomes.
    EXPECT_EQ(static_cast<int>(end[0]->Result), static_cast<int>(c.First));
    EXPECT_EQ(*end[0]->PlayersHealth, (std::vector<std::int32_t>{c.FirstHealth, c.SecondHealth}));
    // A draw has no winner and costs nobody a booster, and it still pays 5 trophies and 20 coins.
    if (c.First == SeatOutcome::Draw) {
        EXPECT_FALSE(match->Result().Winner);
        EXPECT_EQ(end[0]->TrophyChange, 5);
        EXPECT_EQ(end[0]->CoinChange, 20);
        EXPECT_FALSE(match->Result().Seats[0].BoosterLost);
        EXPECT_FALSE(match->Result().Seats[1].BoosterLost);
    }
}

INSTANTIATE_TEST_SUITE_P(Healths, EndByTime,
                         ::testing::Values(TimeUpCase{80, 60, SeatOutcome::Win, SeatOutcome::Lose},
                                           TimeUpCase{40, 70, SeatOutcome::Lose, SeatOutcome::Win},
                                           TimeUpCase{50, 50, SeatOutcome::Draw, SeatOutcome::Draw},
                                           TimeUpCase{100, 100, SeatOutcome::Draw, SeatOutcome::Draw}));

TEST_F(MatchTest, ALandingStillWalkingWhenTheClockRunsOutCounts)
{
    StartPlay();
    // With the other tokens gone, the grenade on tile 3 is the one thing that can change health in
    // this test.
    ClearTrack(Mutable(Seat::First));
    Mutable(Seat::First).Dice = {3, 3};
    Mutable(Seat::First).Tokens[3] = TrackToken::Grenade;
    // Half a second is left, but a walk of 3 steps would be given 3 * 500 + 3000 = 4500 ms, so it
    // is sure to be unfinished when time runs out.
    match->Tick(match->EndTime() - Ms(500));
    ASSERT_TRUE(IsValid(*match->MovePawn(FirstId, 0)));
    match->Tick(match->EndTime());
    ASSERT_TRUE(match->IsOver());
    // The pending landing is played before the healths are compared: the grenade takes 10, and 100
    // against 90 is a win. Without that order it would be a draw at 100 each.
    EXPECT_EQ(match->Result().Seats[1].FinalHealth, 90);
    EXPECT_EQ(match->Result().Seats[0].Outcome, SeatOutcome::Win);
}

// The trophies the loser starts with, and the signed change expected from them.
struct LoseCostCase {
    std::int32_t Trophies;
    std::int32_t Delta;
};

// Does not build on MatchTest, because the trophies must be in the config before the match is
// made.
class LoseCost : public ::testing::TestWithParam<LoseCostCase> {};

TEST_P(LoseCost, TheLoserPaysTrophiesButNeverBelowZeroAndOneBooster)
{
    MatchConfig config = TwoPlayers();
    config.Players[0].Trophy = GetParam().Trophies;
    Match match(config);
    match.Tick(match.StartTime());
    ASSERT_TRUE(IsValid(*match.Resign(FirstId)));
    EXPECT_EQ(match.Result().Seats[0].TrophyDelta, GetParam().Delta);
    // The booster is lost whatever the trophies were, even by a player with none left to pay.
    EXPECT_EQ(match.Result().Seats[0].BoosterLost, 11);
    // The event for a seat can also be built on request, without the outbox. Its change is the
    // positive amount, so a delta of -7 becomes 7.
    EXPECT_EQ(match.MakeMatchEndEvent(Seat::First)->TrophyChange, -GetParam().Delta);
}

// The cost is 20 or all the loser has, whichever is less: 100 pays 20, 20 pays exactly 20, 7 pays
// 7 and 0 pays nothing.
INSTANTIATE_TEST_SUITE_P(Trophies, LoseCost,
                         ::testing::Values(LoseCostCase{100, -20}, LoseCostCase{20, -20}, LoseCostCase{7, -7},
                                           LoseCostCase{0, 0}));

TEST_F(MatchTest, ResignationLosesAndTheOpponentWins)
{
    StartPlay();
    ASSERT_TRUE(IsValid(*match->Resign(SecondId)));
    EXPECT_EQ(match->Result().Reason, MatchEndReason::Resignation);
    EXPECT_EQ(match->Result().Winner, Seat::First);
    const auto outbox = match->TakeOutbox();
    // at(0) throws if the event is absent, which fails the test instead of reading past an empty
    // list.
    EXPECT_EQ(EventsFor<Models::MatchEndEvent>(outbox, Seat::First).at(0)->Result, Models::GameResult::Win);
    EXPECT_EQ(EventsFor<Models::MatchEndEvent>(outbox, Seat::Second).at(0)->Result, Models::GameResult::Lose);
    EXPECT_FALSE(IsValid(*match->Resign(FirstId))) << "a finished match cannot be resigned again";
}

TEST_F(MatchTest, PlayerBackReturnsTheRoomAsItStands)
{
    StartPlay();
    Mutable(Seat::Second).Dice = {5, 2};
    // The opponent is the one walking here, and the first player asks. The asker's own walk is
    // treated differently, as PlayerBackLandsTheAskersOwnWalk shows.
    ASSERT_TRUE(IsValid(*match->MovePawn(SecondId, 0)));
    const auto back = match->PlayerBack(FirstId);
    ASSERT_TRUE(IsValid(*back));
    ASSERT_TRUE(back->RoomPlayers && back->RoomPlayers->size() == 2);
    EXPECT_EQ(back->RoomPlayers->at(1).RoomPlayerInfo->PlayerID, SecondId);
    EXPECT_EQ(back->RoomPlayers->at(1).PlayerRoundInfo->Position, 5) << "a walk in progress shows its destination";
    EXPECT_EQ(back->MatchEndDateTimeString, match->MatchEndDateTimeString());
}

// The announcement has to come first, so that a client can show the booster being played before
// the health changes it causes.
TEST_F(MatchTest, ABoosterIsAnnouncedToBothWithTheRoomStateThenItsEffects)
{
    StartPlay();
    Mutable(Seat::First).BoosterCharge = 2;  // the first seat plays the attack booster
    ASSERT_TRUE(IsValid(*match->UseBooster(FirstId)));
    const auto outbox = match->TakeOutbox();
    // Two announcements and two status events, one of each for either seat. Slots 0 and 2, checked
    // at the end, show that the announcements lead.
    ASSERT_EQ(outbox.size(), 4u);
    for (Seat seat : {Seat::First, Seat::Second}) {
        const auto activated = EventsFor<Models::BoosterActivatedEvent>(outbox, seat);
        ASSERT_EQ(activated.size(), 1u);
        EXPECT_EQ(activated[0]->PlayerID, FirstId);
        ASSERT_EQ(activated[0]->PlayersRoundInfo->size(), 2u);
        // Using the booster spends the charge, so the 2 set above is 0 in the state sent out. The
        // opponent's 85 is 100 less 15.
        EXPECT_EQ(activated[0]->PlayersRoundInfo->at(0).BoosterChargeAmount, 0);
        EXPECT_EQ(activated[0]->PlayersRoundInfo->at(1).Health, 85) << "the state after the booster's effect";
    }
    EXPECT_NE(dynamic_cast<const Models::BoosterActivatedEvent*>(outbox[0].Event.get()), nullptr);
    EXPECT_NE(dynamic_cast<const Models::PlayerStatusUpdatedEvent*>(outbox[2].Event.get()), nullptr);
    EXPECT_FALSE(IsValid(*match->UseBooster(FirstId))) << "the card is empty again";
}

TEST_F(MatchTest, DiceLockIsCountedInTheStateAndReleasedAfterAMove)
{
    StartPlay();
    Mutable(Seat::Second).BoosterCharge = 2;  // the second seat plays the lock
    ASSERT_TRUE(IsValid(*match->UseBooster(SecondId)));
    auto outbox = match->TakeOutbox();
    const auto activated = EventsFor<Models::BoosterActivatedEvent>(outbox, Seat::First);
    ASSERT_EQ(activated.size(), 1u);
    // Index 0 is the first seat, the one being locked, although the second seat played the
    // booster.
    EXPECT_TRUE(activated[0]->PlayersRoundInfo->at(0).IsFirstDiceLocked);
    EXPECT_EQ(activated[0]->PlayersRoundInfo->at(0).RemainingRollingDicesToUnlockFirstDice, 3);

    // Once the locked player's client has had the time to take the die away, a pick of it is refused.
    match->Tick(match->Now() + Ms(1500));
    EXPECT_FALSE(IsValid(*match->MovePawn(FirstId, 0)));
    EXPECT_EQ(match->LastRefusal(), ActionRefusal::FirstDieLocked);
    // Each finished move with the other die takes one from the count, 3 to 2, 1 and 0, and the
    // lock falls when it reaches 0. Every walk is ended before the next pick.
    for (std::int32_t left : {2, 1, 0}) {
        ASSERT_TRUE(IsValid(*match->MovePawn(FirstId, 1)));
        const auto ended = match->MovePawnEnded(FirstId);
        EXPECT_EQ(ended->PlayerRoundInfo->RemainingRollingDicesToUnlockFirstDice, left);
        EXPECT_EQ(ended->PlayerRoundInfo->IsFirstDiceLocked, left > 0);
    }
    EXPECT_TRUE(IsValid(*match->MovePawn(FirstId, 0)));
}

// A moment after the lock was played, and whether a pick of the locked die still counts then.
struct LockedPick {
    const char* Name;
    std::int64_t MillisecondsAfterLock;
    bool Accepted;
};

class LockGrace : public MatchTest, public ::testing::WithParamInterface<LockedPick> {};

// The locked player's client hides the first die only when the lock's card animation has played; a pick made
// before that must move the pawn on the server too, or the client's pawn and the server's part ways.
TEST_P(LockGrace, APickOfTheFreshlyLockedDieCountsUntilTheClientHidesIt)
{
    StartPlay();
    Mutable(Seat::Second).BoosterCharge = 2;  // the second seat plays the lock
    Mutable(Seat::First).Dice = {4, 2};
    ASSERT_TRUE(IsValid(*match->UseBooster(SecondId)));
    match->TakeOutbox();
    // For the first case this adds 0 ms, so the pick comes at the very moment of the lock.
    match->Tick(match->Now() + Ms(GetParam().MillisecondsAfterLock));

    EXPECT_EQ(IsValid(*match->MovePawn(FirstId, 0)), GetParam().Accepted);
    // An accepted pick walks the 4 shown by the first die, and a refused one leaves the pawn at 0.
    EXPECT_EQ(match->State(Seat::First).Position, GetParam().Accepted ? 4 : 0);
    if (GetParam().Accepted) {
        const auto ended = match->MovePawnEnded(FirstId);
        EXPECT_TRUE(ended->PlayerRoundInfo->IsFirstDiceLocked) << "the lock holds for the following rolls";
        // The accepted pick uses up one of the three counted rolls, 3 to 2, so the grace does not
        // lengthen the lock.
        EXPECT_EQ(ended->PlayerRoundInfo->RemainingRollingDicesToUnlockFirstDice, 2);
    }
}

// 1400 and 1500 stand on either side of the limit, and 1500 itself is already refused. The names
// become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Moments, LockGrace,
                         ::testing::Values(LockedPick{"AtOnce", 0, true}, LockedPick{"WhileTheCardPlays", 1400, true},
                                           LockedPick{"OnceHidden", 1500, false},
                                           LockedPick{"MuchLater", 5000, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// A client that rebuilds its board stops showing its own walk and never reports its end, so the server lands
// it at once; otherwise that client would pick from dice the server has already replaced.
TEST_F(MatchTest, PlayerBackLandsTheAskersOwnWalk)
{
    StartPlay();
    ClearTrack(Mutable(Seat::First));
    Mutable(Seat::First).Tokens[3] = TrackToken::Grenade;
    Mutable(Seat::First).Dice = {3, 5};
    ASSERT_TRUE(IsValid(*match->MovePawn(FirstId, 0)));
    match->TakeOutbox();

    // No Tick has run since the move, so it is the request that lands the walk and not the
    // deadline.
    const auto back = match->PlayerBack(FirstId);
    ASSERT_TRUE(IsValid(*back));
    const Models::PlayerRoundInfo& mine = *back->RoomPlayers->at(0).PlayerRoundInfo;
    EXPECT_EQ(mine.Position, 3);
    EXPECT_EQ(mine.TileTokens->at(3), Models::TileToken::None) << "the token was collected";
    EXPECT_FALSE(match->State(Seat::First).Pending);
    EXPECT_EQ(back->RoomPlayers->at(1).PlayerRoundInfo->Health, 90) << "the grenade hit the opponent";

    const auto outbox = match->TakeOutbox();
    // The asker is sent the hit as an event too, although the reply already includes it.
    EXPECT_EQ(EventsFor<Models::PlayerStatusUpdatedEvent>(outbox, Seat::First).size(), 1u);
    ASSERT_EQ(EventsFor<Models::OpponentMovePawnEndedEvent>(outbox, Seat::Second).size(), 1u);
    // The opponent is told of this landing as of any other, with the same state the asker
    // received.
    ExpectSameRound(*EventsFor<Models::OpponentMovePawnEndedEvent>(outbox, Seat::Second)[0]->PlayerRoundInfo, mine);

    // A late report of that walk changes nothing more.
    const auto late = match->MovePawnEnded(FirstId);
    ExpectSameRound(*late->PlayerRoundInfo, mine);
    EXPECT_TRUE(match->TakeOutbox().empty());
}

TEST_F(MatchTest, StartSentAgainLandsTheOwnWalkAndShowsTheRoomAsItStands)
{
    StartPlay();
    ClearTrack(Mutable(Seat::Second));
    Mutable(Seat::Second).Dice = {6, 1};
    ASSERT_TRUE(IsValid(*match->MovePawn(SecondId, 0)));
    match->TakeOutbox();

    // An id outside the match is turned away with false. The asker's own id gives true and queues
    // the event.
    EXPECT_FALSE(match->QueueMatchStartAgain(999));
    ASSERT_TRUE(match->QueueMatchStartAgain(SecondId));
    const auto outbox = match->TakeOutbox();
    const auto starts = EventsFor<Models::MatchStartEvent>(outbox, Seat::Second);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_TRUE(EventsFor<Models::MatchStartEvent>(outbox, Seat::First).empty()) << "only the asker gets it";
    // The pawn is shown on tile 6, where the die took it, and the walk is no longer pending, so
    // the rebuilt board starts from a settled state.
    EXPECT_EQ(starts[0]->RoomPlayers->at(1).PlayerRoundInfo->Position, 6);
    EXPECT_FALSE(match->State(Seat::Second).Pending);
    EXPECT_EQ(starts[0]->MatchEndDateTimeString, match->MatchEndDateTimeString());
}

TEST_F(MatchTest, TheClockNeverRunsBackwards)
{
    match->Tick(Origin() + std::chrono::seconds(50));
    // An earlier time is ignored rather than stored, so Now stays at 50 seconds. Deadlines that
    // have passed therefore cannot lie ahead again.
    match->Tick(Origin() + std::chrono::seconds(10));
    EXPECT_EQ(match->Now(), Origin() + std::chrono::seconds(50));
}

} // namespace
} // namespace Quillmere::Server
