/*
 * Exercises the rules of a match directly, without clock, outbox or bots. A test writes a known
 * situation into the two sides, calls an action and compares the returned refusal, the reported
 * status changes and the state left behind. A move takes two calls in this order: StartMove shifts
 * the pawn and leaves a pending move, then FinishMove applies the landing tile and rolls new dice.
 * Nukes and boosters act in a single call. Most expected numbers rest on the default MatchTuning
 * and the TwoPlayers configuration, so a change to either shows up here.
 */
#include "server/match/MatchRules.h"

#include "MatchFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillmere::Server {
namespace {

using Testing::ClearTrack;
using Testing::TwoPlayers;

class MatchRulesTest : public ::testing::Test {
protected:
    // Built anew for each test with a fixed seed, so every test starts from the same opening deal
    // and dice.
    MatchRules rules{MatchTuning{}, TwoPlayers().Players, 99};

    // A reference to the live state: writes take effect at once, and reads after an action see its
    // result. Copy it to keep a snapshot.
    SideState& First() { return rules.MutableState(Seat::First); }
    SideState& Second() { return rules.MutableState(Seat::Second); }

    // Moves the first seat's pawn from `position` by a die of `steps` onto a cleared track holding `token`
    // on the landing tile, and returns the status changes of the landing.
    std::vector<StatusChange> LandOn(std::int32_t position, std::int32_t steps, TrackToken token)
    {
        // Removes the dealt tokens and mines, so only the token placed below can act.
        ClearTrack(First());
        First().Position = position;
        First().Dice = {steps, 1};
        // The remainder wraps past the last tile: position 23 with 1 step gives 24 % 24 = tile 0.
        First().Tokens[static_cast<std::size_t>((position + steps) % TrackLength)] = token;
        // ASSERT macros return without a value and so cannot be used in a function that returns a
        // vector; EXPECT records the failure and goes on.
        EXPECT_EQ(rules.StartMove(Seat::First, 0), ActionRefusal::None);
        std::vector<StatusChange> changes;
        EXPECT_TRUE(rules.FinishMove(Seat::First, changes));
        return changes;
    }
};

// Both seats are checked, since each gets its own random deal; hence the token count is tested as
// a range, not as one number.
TEST_F(MatchRulesTest, OpeningDealLeavesThePawnTileEmptyAndFullHealth)
{
    for (Seat seat : {Seat::First, Seat::Second}) {
        const SideState& side = rules.State(seat);
        EXPECT_EQ(side.Position, 0);
        EXPECT_EQ(side.Health, 100);
        EXPECT_EQ(side.Tokens[0], TrackToken::None);
        const auto tokens = std::count_if(side.Tokens.begin(), side.Tokens.end(),
                                          [](TrackToken t) { return t != TrackToken::None; });
        EXPECT_GE(tokens, 9);
        EXPECT_LE(tokens, 16);
        for (std::int32_t die : side.Dice) {
            EXPECT_GE(die, 1);
            EXPECT_LE(die, 6);
        }
    }
}

// One move with the first die. To is (From + Steps) modulo 24, and CompletesLap tells whether the
// pawn passed or reached tile 0 again.
struct LapCase {
    std::int32_t From;
    std::int32_t Steps;
    std::int32_t To;
    bool CompletesLap;
};

// MatchRulesTest already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in Test a second time.
class MoveAroundTheLap : public MatchRulesTest, public ::testing::WithParamInterface<LapCase> {};

TEST_P(MoveAroundTheLap, PawnWrapsFrom23To0AndALapRedealsTheTrack)
{
    const LapCase c = GetParam();
    ClearTrack(First());
    First().Position = c.From;
    First().Dice = {c.Steps, 1};
    // A marker for the redeal: no case lands on tile 5, so this mine can vanish only together with
    // the old track.
    First().Mines[5] = true;

    ASSERT_EQ(rules.StartMove(Seat::First, 0), ActionRefusal::None);
    // The pawn stands on its new tile as soon as the move starts, before FinishMove.
    EXPECT_EQ(First().Position, c.To);
    // Asserted because the next line dereferences the pending move.
    ASSERT_TRUE(First().Pending);
    EXPECT_EQ(First().Pending->CompletesLap, c.CompletesLap);

    std::vector<StatusChange> changes;
    ASSERT_TRUE(rules.FinishMove(Seat::First, changes));
    // The landing tile was empty, so this shows that neither the lap nor the redeal reports a
    // change or applies a fresh token.
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(First().LapsCompleted, c.CompletesLap ? 1 : 0);
    const auto tokens = std::count_if(First().Tokens.begin(), First().Tokens.end(),
                                      [](TrackToken t) { return t != TrackToken::None; });
    if (c.CompletesLap) {
        EXPECT_GE(tokens, 9) << "a completed lap deals a fresh track";
        EXPECT_EQ(First().Tokens[static_cast<std::size_t>(c.To)], TrackToken::None) << "never under the pawn";
        EXPECT_FALSE(First().Mines[5]) << "mines go with the old track";
    } else {
        EXPECT_EQ(tokens, 0) << "without a lap the track keeps what it had";
        EXPECT_TRUE(First().Mines[5]);
    }
}

// Reaching tile 23 (17 + 6) is no lap yet, while landing exactly on 0 (23 + 1) is one. Past the
// start, 21 + 5 = 26 becomes tile 2.
INSTANTIATE_TEST_SUITE_P(Laps, MoveAroundTheLap,
                         ::testing::Values(LapCase{0, 3, 3, false}, LapCase{17, 6, 23, false},
                                           LapCase{23, 1, 0, true}, LapCase{21, 5, 2, true},
                                           LapCase{18, 6, 0, true}, LapCase{22, 6, 4, true}));

struct TokenCase {
    // Becomes part of the test's name, so it must be unique within the list and may hold only
    // letters, digits and underscores.
    const char* Name;
    TrackToken Token;
    std::int32_t OwnHealth;
    std::int32_t OpponentHealth;
    std::int32_t OwnNuke;
    std::int32_t OpponentShield;
    // The exact changes in order; an empty list means that the landing reports nothing.
    std::vector<StatusChange> Expected;
};

class TokenEffects : public MatchRulesTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(TokenEffects, LandingAppliesTheTokenAndEmptiesTheTile)
{
    const TokenCase& c = GetParam();
    First().Health = c.OwnHealth;
    First().NukeCharge = c.OwnNuke;
    Second().Health = c.OpponentHealth;
    Second().ShieldPoints = c.OpponentShield;

    // From tile 4 by 3 steps the pawn lands on tile 7, the one checked below.
    const auto changes = LandOn(4, 3, c.Token);
    EXPECT_EQ(changes, c.Expected);
    EXPECT_EQ(First().Tokens[7], TrackToken::None);
}

// Expected change for a heal of the mover. The amount is the health really gained, so it is
// smaller than 10 near full health.
StatusChange Healed(std::int32_t amount, std::int32_t finalHealth)
{
    return {Seat::First, StatusAction::GotHealth, amount, finalHealth};
}

// Changes carry the effective amount: a heal at 95 gives 5, and a cannon against 5 health takes 5.
// A grenade of 10 against 4 shield points leaves 6, so 60 drops to 54. A hit that is fully
// absorbed, a heal at full health and a nuke charge beyond 3 are still reported, with amount 0.
// For a nuke charge the last number is the mover's unchanged health.
INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenEffects,
    ::testing::Values(
        TokenCase{"Empty", TrackToken::None, 100, 100, 0, 0, {}},
        TokenCase{"Heal", TrackToken::Health, 70, 100, 0, 0, {Healed(10, 80)}},
        TokenCase{"HealCappedAtFull", TrackToken::Health, 95, 100, 0, 0, {Healed(5, 100)}},
        TokenCase{"HealAtFull", TrackToken::Health, 100, 100, 0, 0, {Healed(0, 100)}},
        TokenCase{"Cannon", TrackToken::Damage, 100, 100, 0, 0,
                  {{Seat::Second, StatusAction::GotHitWithNormalDamage, 6, 94}}},
        TokenCase{"CannonOnLowTower", TrackToken::Damage, 100, 5, 0, 0,
                  {{Seat::Second, StatusAction::GotHitWithNormalDamage, 5, 0}}},
        TokenCase{"Grenade", TrackToken::Grenade, 100, 60, 0, 0,
                  {{Seat::Second, StatusAction::GotHitWithGrenade, 10, 50}}},
        TokenCase{"GrenadeIntoShield", TrackToken::Grenade, 100, 60, 0, 4,
                  {{Seat::Second, StatusAction::GotHitWithGrenade, 6, 54}}},
        TokenCase{"GrenadeFullyShielded", TrackToken::Grenade, 100, 60, 0, 30,
                  {{Seat::Second, StatusAction::GotHitWithGrenade, 0, 60}}},
        TokenCase{"NukeCharge", TrackToken::Nuke, 90, 100, 0, 0, {{Seat::First, StatusAction::ChargedNuke, 1, 90}}},
        TokenCase{"NukeAlreadyFull", TrackToken::Nuke, 90, 100, 3, 0, {{Seat::First, StatusAction::ChargedNuke, 0, 90}}}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(MatchRulesTest, MineUnderTheLandingTileHitsTheMoverOnce)
{
    ClearTrack(First());
    First().Dice = {2, 1};
    // Token and mine share the landing tile, so both must act in the same landing.
    First().Mines[2] = true;
    First().Tokens[2] = TrackToken::Damage;
    ASSERT_EQ(rules.StartMove(Seat::First, 0), ActionRefusal::None);
    std::vector<StatusChange> changes;
    ASSERT_TRUE(rules.FinishMove(Seat::First, changes));
    // The order matters: the token's effect on the opponent comes first, then the mine, which hits
    // the mover and is reported as a grenade hit.
    const std::vector<StatusChange> expected{{Seat::Second, StatusAction::GotHitWithNormalDamage, 6, 94},
                                             {Seat::First, StatusAction::GotHitWithGrenade, 10, 90}};
    EXPECT_EQ(changes, expected);
    // A mine is used up by the hit, so a later landing there is harmless.
    EXPECT_FALSE(First().Mines[2]);
}

TEST_F(MatchRulesTest, TilesPassedOverKeepTheirTokens)
{
    ClearTrack(First());
    // Every tile holds a token, so any effect on the tiles 1 to 3 on the way to tile 4 would leave
    // a gap.
    First().Tokens.fill(TrackToken::Health);
    First().Dice = {4, 1};
    ASSERT_EQ(rules.StartMove(Seat::First, 0), ActionRefusal::None);
    std::vector<StatusChange> changes;
    ASSERT_TRUE(rules.FinishMove(Seat::First, changes));
    for (std::size_t tile = 1; tile < 4; ++tile)
        EXPECT_EQ(First().Tokens[tile], TrackToken::Health) << tile;
    EXPECT_EQ(First().Tokens[4], TrackToken::None);
}

struct RefusalCase {
    const char* Name;
    std::int32_t DiceIndex;
    bool Locked;
    // Asks the test to start another move first, so that the tested one meets a walk in progress.
    bool Pending;
    ActionRefusal Expected;
};

class MoveRefusals : public MatchRulesTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(MoveRefusals, RefusedMovesChangeNothing)
{
    const RefusalCase& c = GetParam();
    First().FirstDieLocked = c.Locked;
    // Kept in step with the flag, as a locked die has rolls left to wait.
    First().RollsToUnlock = c.Locked ? 2 : 0;
    if (c.Pending) {
        // This uses the second die, while the case then asks for the unlocked first one, so only
        // the pending move can cause the refusal.
        ASSERT_EQ(rules.StartMove(Seat::First, 1), ActionRefusal::None);
    }
    // A copy, taken after the optional first move; a reference would change along with the state
    // and prove nothing.
    const SideState before = First();
    EXPECT_EQ(rules.StartMove(Seat::First, c.DiceIndex), c.Expected);
    if (c.Expected != ActionRefusal::None) {
        EXPECT_EQ(First().Position, before.Position);
        EXPECT_EQ(First().Pending.has_value(), before.Pending.has_value());
    }
}

// The valid indices are 0 and 1, so -1 and 2 are the nearest bad ones. A lock closes the first die
// only, and the second stays playable.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveRefusals,
    ::testing::Values(RefusalCase{"FirstDie", 0, false, false, ActionRefusal::None},
                      RefusalCase{"SecondDieWhileLocked", 1, true, false, ActionRefusal::None},
                      RefusalCase{"FirstDieWhileLocked", 0, true, false, ActionRefusal::FirstDieLocked},
                      RefusalCase{"NegativeIndex", -1, false, false, ActionRefusal::BadDiceIndex},
                      RefusalCase{"IndexTwo", 2, false, false, ActionRefusal::BadDiceIndex},
                      RefusalCase{"SecondMoveBeforeTheFirstEnded", 0, false, true, ActionRefusal::MoveInProgress}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(MatchRulesTest, FinishingWithoutAMoveChangesNothing)
{
    const SideState before = First();
    std::vector<StatusChange> changes;
    EXPECT_FALSE(rules.FinishMove(Seat::First, changes));
    // Unchanged dice show that a call without a pending move does not roll.
    EXPECT_EQ(First().Dice, before.Dice);
    EXPECT_TRUE(changes.empty());
}

struct NukeCase {
    std::int32_t Charge;
    ActionRefusal Expected;
    // Used only when the nuke fires; the refused case leaves it at 0.
    std::int32_t Damage;
};

class NukeByCharge : public MatchRulesTest, public ::testing::WithParamInterface<NukeCase> {};

TEST_P(NukeByCharge, AnyChargeFiresAndDamageGrowsWithIt)
{
    const NukeCase c = GetParam();
    First().NukeCharge = c.Charge;
    std::vector<StatusChange> changes;
    EXPECT_EQ(rules.FireNuke(Seat::First, changes), c.Expected);
    if (c.Expected == ActionRefusal::None) {
        // The target starts at 100 without a shield, so its final health is 100 minus the full
        // damage.
        const std::vector<StatusChange> expected{{Seat::Second, StatusAction::GotHitWithNuke, c.Damage, 100 - c.Damage}};
        EXPECT_EQ(changes, expected);
        EXPECT_EQ(First().NukeCharge, 0);
    } else {
        EXPECT_TRUE(changes.empty());
        EXPECT_EQ(Second().Health, 100);
    }
}

// Damage grows faster than the charge: 10 for one, 22 for two and 40 for three, so saving up pays
// off. A nuke without charge is refused.
INSTANTIATE_TEST_SUITE_P(Charges, NukeByCharge,
                         ::testing::Values(NukeCase{0, ActionRefusal::NoNukeCharge, 0},
                                           NukeCase{1, ActionRefusal::None, 10}, NukeCase{2, ActionRefusal::None, 22},
                                           NukeCase{3, ActionRefusal::None, 40}));

TEST_F(MatchRulesTest, BoosterChargesByMatchingDiceUpToItsLimit)
{
    // The first seat's booster charges on sixes and is full at two.
    First().BoosterRequiredDicesToFill = 5;
    // Enough moves to fill and empty the booster repeatedly, with none, one or two sixes in a
    // roll.
    for (int move = 0; move < 60; ++move) {
        const std::int32_t before = First().BoosterCharge;
        // Repeated for every move, because a completed lap deals new tokens and their effects
        // would mix into the test.
        ClearTrack(First());
        ASSERT_EQ(rules.StartMove(Seat::First, 1), ActionRefusal::None);
        std::vector<StatusChange> changes;
        ASSERT_TRUE(rules.FinishMove(Seat::First, changes));
        // Counted after FinishMove, since the fresh roll is what charges the booster. Both dice
        // count: two sixes add 2, but from 4 the charge stops at the limit of 5.
        const auto sixes = std::count(First().Dice.begin(), First().Dice.end(), 6);
        EXPECT_EQ(First().BoosterCharge, std::min<std::int32_t>(before + static_cast<std::int32_t>(sixes), 5));
        // Playing the full booster resets its charge to 0, which lets the loop watch it fill
        // again.
        if (First().BoosterCharge == 5) {
            ASSERT_EQ(rules.ActivateBooster(Seat::First, changes), ActionRefusal::None);
            EXPECT_EQ(First().BoosterCharge, 0);
        }
    }
}

TEST_F(MatchRulesTest, BoosterBelowItsLimitIsRefused)
{
    // One short of the limit, the closest charge that must still be refused. The refusal must not
    // use up what has been collected.
    First().BoosterCharge = First().BoosterRequiredDicesToFill - 1;
    std::vector<StatusChange> changes;
    EXPECT_EQ(rules.ActivateBooster(Seat::First, changes), ActionRefusal::BoosterNotCharged);
    EXPECT_EQ(First().BoosterCharge, First().BoosterRequiredDicesToFill - 1);
    EXPECT_EQ(Second().Health, 100);
}

TEST_F(MatchRulesTest, LockedFirstDieReturnsAfterItsRolls)
{
    // The effect and the charge are written directly, which spares the test the moves needed to
    // fill the booster.
    First().Booster = BoosterEffect::Lock;
    First().BoosterCharge = First().BoosterRequiredDicesToFill;
    std::vector<StatusChange> changes;
    ASSERT_EQ(rules.ActivateBooster(Seat::First, changes), ActionRefusal::None);
    // A lock touches neither health nor nuke charge, so it shows only in the opponent's state.
    EXPECT_TRUE(changes.empty());
    ASSERT_TRUE(Second().FirstDieLocked);
    EXPECT_EQ(Second().RollsToUnlock, 3);

    // Only the locked side's own finished moves count the lock down, from 3 to 2, 1 and 0, and the
    // die is free once 0 is reached.
    for (std::int32_t rollsLeft : {2, 1, 0}) {
        // The refused attempt leaves no pending move behind, so the second die can be played right
        // after it.
        EXPECT_EQ(rules.StartMove(Seat::Second, 0), ActionRefusal::FirstDieLocked);
        ASSERT_EQ(rules.StartMove(Seat::Second, 1), ActionRefusal::None);
        ASSERT_TRUE(rules.FinishMove(Seat::Second, changes));
        EXPECT_EQ(Second().RollsToUnlock, rollsLeft);
        EXPECT_EQ(Second().FirstDieLocked, rollsLeft > 0);
    }
    EXPECT_EQ(rules.StartMove(Seat::Second, 0), ActionRefusal::None);
}

// Every booster, played by the first seat at level 1 with the board in a known state.
struct BoosterCase {
    const char* Name;
    BoosterEffect Effect;
    // Empty for the boosters that change neither health nor nuke charge, such as Shield or Mine;
    // for those Check looks at the state.
    std::vector<StatusChange> Expected;
    // A plain function pointer, so the lambdas in the list cannot capture anything and must work
    // from the two sides alone.
    void (*Check)(const SideState& own, const SideState& opponent);
};

class BoosterEffects : public MatchRulesTest, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(BoosterEffects, EachBoosterShowsInTheStateOrInStatusChanges)
{
    const BoosterCase& c = GetParam();
    ClearTrack(First());
    ClearTrack(Second());
    // Below full health, so that a heal of 15 shows as 95 and is not cut off at 100.
    First().Health = 80;
    // Leaves room for exactly two more charges before the limit of 3.
    First().NukeCharge = 1;
    First().Position = 4;
    // Lies within reach ahead of the pawn on tile 4, so boosters that place tokens must work
    // around it.
    First().Tokens[6] = TrackToken::Health;
    // Leaves the three tiles 21, 22 and 23 before the lap ends, as many as the mines that the
    // booster lays.
    Second().Position = 20;
    First().Booster = c.Effect;
    First().BoosterCharge = First().BoosterRequiredDicesToFill;

    std::vector<StatusChange> changes;
    ASSERT_EQ(rules.ActivateBooster(Seat::First, changes), ActionRefusal::None);
    EXPECT_EQ(changes, c.Expected);
    EXPECT_EQ(First().BoosterCharge, 0);
    c.Check(First(), Second());
}

std::int32_t CountTokens(const SideState& side, TrackToken token)
{
    return static_cast<std::int32_t>(std::count(side.Tokens.begin(), side.Tokens.end(), token));
}

INSTANTIATE_TEST_SUITE_P(
    Boosters, BoosterEffects,
    ::testing::Values(
        BoosterCase{"Lock", BoosterEffect::Lock, {},
                    [](const SideState&, const SideState& opponent) {
                        EXPECT_TRUE(opponent.FirstDieLocked);
                        EXPECT_EQ(opponent.RollsToUnlock, 3);
                    }},
        BoosterCase{"NukeForce", BoosterEffect::NukeForce,
                    {{Seat::First, StatusAction::ChargedNuke, 1, 80}, {Seat::First, StatusAction::ChargedNuke, 1, 80}},
                    [](const SideState& own, const SideState&) { EXPECT_EQ(own.NukeCharge, 3); }},
        BoosterCase{"Attack", BoosterEffect::Attack, {{Seat::Second, StatusAction::GotHitWithNormalDamage, 15, 85}},
                    [](const SideState&, const SideState& opponent) { EXPECT_EQ(opponent.Health, 85); }},
        BoosterCase{"Epic", BoosterEffect::Epic,
                    {{Seat::First, StatusAction::GotHealth, 15, 95}, {Seat::Second, StatusAction::GotHitWithGrenade, 12, 88}},
                    [](const SideState& own, const SideState&) { EXPECT_EQ(own.Health, 95); }},
        BoosterCase{"Shield", BoosterEffect::Shield, {},
                    [](const SideState& own, const SideState&) { EXPECT_EQ(own.ShieldPoints, 30); }},
        BoosterCase{"NukePlus", BoosterEffect::NukePlus, {},
                    [](const SideState& own, const SideState&) {
                        EXPECT_EQ(CountTokens(own, TrackToken::Nuke), 3);
                        EXPECT_EQ(own.Tokens[6], TrackToken::Health) << "a nuke never covers another token";
                        for (std::int32_t tile = 0; tile < TrackLength; ++tile) {
                            if (own.Tokens[static_cast<std::size_t>(tile)] == TrackToken::Nuke) {
                                // Within reach means at most 12 tiles ahead: from tile 4 the nukes
                                // may lie on tiles 5 to 16.
                                EXPECT_TRUE(tile > 4 && tile <= 16) << "ahead of the pawn, within reach: " << tile;
                            }
                        }
                    }},
        BoosterCase{"BombPlus", BoosterEffect::BombPlus, {},
                    [](const SideState& own, const SideState&) {
                        EXPECT_EQ(CountTokens(own, TrackToken::Grenade), 3);
                        EXPECT_EQ(own.Tokens[6], TrackToken::Health) << "empty tiles are taken first";
                    }},
        BoosterCase{"Mine", BoosterEffect::Mine, {},
                    [](const SideState& own, const SideState& opponent) {
                        // The mines go onto the opponent's track, and the player's own stays free
                        // of them.
                        EXPECT_EQ(std::count(opponent.Mines.begin(), opponent.Mines.end(), true), 3);
                        EXPECT_EQ(std::count(own.Mines.begin(), own.Mines.end(), true), 0);
                        EXPECT_FALSE(opponent.Mines[20]) << "never under the opponent's pawn";
                        // With three mines in total, finding them on 21, 22 and 23 accounts for
                        // all of them.
                        for (std::int32_t tile = 21; tile < TrackLength; ++tile) {
                            EXPECT_TRUE(opponent.Mines[static_cast<std::size_t>(tile)])
                                << "tiles before the opponent's lap ends come first: " << tile;
                        }
                    }}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(MatchRulesTest, ShieldAbsorbsHitsUntilUsedUp)
{
    First().Booster = BoosterEffect::Shield;
    First().BoosterCharge = First().BoosterRequiredDicesToFill;
    std::vector<StatusChange> changes;
    ASSERT_EQ(rules.ActivateBooster(Seat::First, changes), ActionRefusal::None);
    // A full charge deals 40; the shield of 30 takes its share first, so 10 get through and the
    // tower drops to 90.
    Second().NukeCharge = 3;
    ASSERT_EQ(rules.FireNuke(Seat::Second, changes), ActionRefusal::None);
    // The vector was also passed to the booster call, so the nuke's change is read as the last
    // entry.
    EXPECT_EQ(changes.back(), (StatusChange{Seat::First, StatusAction::GotHitWithNuke, 10, 90}));
    EXPECT_EQ(First().ShieldPoints, 0);
}

TEST_F(MatchRulesTest, BoosterLevelRaisesAmountsAndCounts)
{
    // The shared fixture plays at level 1, so this test builds its own rules from a changed copy
    // of the players.
    auto players = TwoPlayers().Players;
    players[0].Booster = BoosterEffect::Attack;
    players[0].BoosterLevel = 7;
    players[1].Booster = BoosterEffect::Lock;
    players[1].BoosterLevel = 99;  // clamped to the highest level
    MatchRules levelled(MatchTuning{}, players, 3);
    // Both configurations fill at two dice, so 2 is a full charge.
    levelled.MutableState(Seat::First).BoosterCharge = 2;
    levelled.MutableState(Seat::Second).BoosterCharge = 2;
    std::vector<StatusChange> changes;
    ASSERT_EQ(levelled.ActivateBooster(Seat::First, changes), ActionRefusal::None);
    EXPECT_EQ(changes.at(0).ChangeAmount, 24);  // 15 + 6 tenths of 15
    ASSERT_EQ(levelled.ActivateBooster(Seat::Second, changes), ActionRefusal::None);
    EXPECT_EQ(levelled.State(Seat::First).RollsToUnlock, 6);  // 3 + (10 - 1) / 3
}

// Two rule sets with the same seed get the same calls, so each random roll and deal must agree.
TEST_F(MatchRulesTest, SameSeedReplaysTheSameMatch)
{
    MatchRules a(MatchTuning{}, TwoPlayers().Players, 1234);
    MatchRules b(MatchTuning{}, TwoPlayers().Players, 1234);
    std::vector<StatusChange> changesA;
    std::vector<StatusChange> changesB;
    // Every die moves the pawn at least one tile, so 40 moves complete at least one lap of 24 and
    // the comparison covers a redeal. Alternating the index uses both dice.
    for (int move = 0; move < 40; ++move) {
        ASSERT_EQ(a.StartMove(Seat::First, move % 2), b.StartMove(Seat::First, move % 2));
        a.FinishMove(Seat::First, changesA);
        b.FinishMove(Seat::First, changesB);
    }
    // Compares the reported changes of all moves, while the two checks below compare the last
    // track and roll, which may differ without any status change.
    EXPECT_EQ(changesA, changesB);
    EXPECT_EQ(a.State(Seat::First).Tokens, b.State(Seat::First).Tokens);
    EXPECT_EQ(a.State(Seat::First).Dice, b.State(Seat::First).Dice);
}

} // namespace
} // namespace Quillmere::Server
