/*
 * Plays both sides of a match on plain state, with one random generator behind every deal, roll
 * and choice of tiles, so for a given seed the order of calls decides the outcome. A turn takes
 * two calls: StartMove puts the pawn on its new tile and leaves a pending move, and FinishMove
 * consumes that move, resolves the landing and rolls again. Nukes and boosters act at once,
 * whether or not a move is pending. Health changes during play go through Heal and Hit, which
 * clamp the amount and report what really changed.
 */
#include "server/match/MatchRules.h"

#include <algorithm>
#include <cassert>

namespace Quillmere::Server {

namespace {

// Fisher-Yates with the match's own generator, so that a seed replays the same order everywhere.
void Shuffle(std::vector<std::int32_t>& values, MatchRandom& random)
{
    // Each pass may pick the element's own place, which keeps all orders equally likely. Lists of
    // zero or one element draw nothing from the generator.
    for (std::size_t i = values.size(); i > 1; --i) {
        const auto j = static_cast<std::size_t>(random.Between(0, static_cast<std::int32_t>(i - 1)));
        std::swap(values[i - 1], values[j]);
    }
}

} // namespace

// The booster fields must be set before Roll, which counts matching dice against them. Both pawns
// start on tile 0, so the first deal leaves that tile empty.
MatchRules::MatchRules(const MatchTuning& tuningIn, const std::array<MatchPlayerConfig, 2>& players,
                       std::uint64_t seed)
    : tuning(tuningIn), random(seed)
{
    for (Seat seat : {Seat::First, Seat::Second}) {
        const MatchPlayerConfig& player = players[SeatIndex(seat)];
        SideState& side = Side(seat);
        side.Health = tuning.MaxHealth;
        side.Booster = player.Booster;
        // The inner max keeps the upper bound at 1 or more, because std::clamp is undefined when
        // its bounds cross.
        side.BoosterLevel = std::clamp(player.BoosterLevel, 1, std::max(1, tuning.MaxBoosterLevel));
        side.BoosterDiceNumber = player.BoosterDiceNumber;
        // A card that needs no dice would be ready forever; one die is the least a booster costs.
        side.BoosterRequiredDicesToFill = std::max(1, player.BoosterRequiredDicesToFill);
        Deal(seat);
        Roll(seat, false);
    }
}

// All refusals come before the first write, so a refused call leaves the side as it was.
ActionRefusal MatchRules::StartMove(Seat seat, std::int32_t diceIndex, bool lockHolds)
{
    SideState& side = Side(seat);
    if (diceIndex != 0 && diceIndex != 1)
        return ActionRefusal::BadDiceIndex;
    if (side.Pending)
        return ActionRefusal::MoveInProgress;
    if (diceIndex == 0 && side.FirstDieLocked && lockHolds)
        return ActionRefusal::FirstDieLocked;

    const std::int32_t steps = side.Dice[static_cast<std::size_t>(diceIndex)];
    const std::int32_t target = side.Position + steps;
    // From tile 20 a die of 6 gives target 26: the lap is complete and the pawn stands on tile 2.
    // Stopping exactly on tile 0 (target 24) completes the lap too.
    side.Pending = PendingMove{diceIndex, steps, target >= TrackLength};
    side.Position = target % TrackLength;
    return ActionRefusal::None;
}

bool MatchRules::FinishMove(Seat seat, std::vector<StatusChange>& changes)
{
    SideState& side = Side(seat);
    if (!side.Pending)
        return false;
    // Copied out because the reset destroys the stored move, while CompletesLap is still needed
    // after the landing.
    const PendingMove move = *side.Pending;
    side.Pending.reset();
    ++side.MovesFinished;

    const auto tile = static_cast<std::size_t>(side.Position);
    const TrackToken token = side.Tokens[tile];
    side.Tokens[tile] = TrackToken::None;
    switch (token) {
    case TrackToken::None: break;
    case TrackToken::Health: changes.push_back(Heal(seat, tuning.HealthTokenAmount)); break;
    case TrackToken::Damage:
        changes.push_back(Hit(OtherSeat(seat), StatusAction::GotHitWithNormalDamage, tuning.DamageTokenAmount));
        break;
    case TrackToken::Nuke: changes.push_back(ChargeNuke(seat)); break;
    case TrackToken::Grenade:
        changes.push_back(Hit(OtherSeat(seat), StatusAction::GotHitWithGrenade, tuning.GrenadeTokenAmount));
        break;
    }
    if (side.Mines[tile]) {
        // The mine's owner is the opponent, so on the clients the opponent's tower throws the grenade.
        side.Mines[tile] = false;
        changes.push_back(Hit(seat, StatusAction::GotHitWithGrenade, tuning.MineDamage));
    }

    // This comes after the token and the mine, so a landing that crosses the lap end still meets
    // the old deal. Deal leaves mines alone, hence the separate fill.
    if (move.CompletesLap) {
        ++side.LapsCompleted;
        side.Mines.fill(false);
        Deal(seat);
    }
    // A landing can fell either tower: the opponent's by a token, the seat's own by a mine.
    if (!Fallen())
        Roll(seat, true);
    return true;
}

ActionRefusal MatchRules::FireNuke(Seat seat, std::vector<StatusChange>& changes)
{
    SideState& side = Side(seat);
    if (side.NukeCharge <= 0)
        return ActionRefusal::NoNukeCharge;
    // The cap keeps the index inside the damage table even if MaxNukeCharge is tuned above its
    // last entry. With the defaults, charge 2 deals 22.
    const auto charge = static_cast<std::size_t>(
        std::min<std::int32_t>(side.NukeCharge, static_cast<std::int32_t>(tuning.NukeDamageByCharge.size()) - 1));
    side.NukeCharge = 0;
    changes.push_back(Hit(OtherSeat(seat), StatusAction::GotHitWithNuke, tuning.NukeDamageByCharge[charge]));
    return ActionRefusal::None;
}

ActionRefusal MatchRules::ActivateBooster(Seat seat, std::vector<StatusChange>& changes)
{
    SideState& side = Side(seat);
    if (side.BoosterCharge < side.BoosterRequiredDicesToFill)
        return ActionRefusal::BoosterNotCharged;
    side.BoosterCharge = 0;
    SideState& opponent = Side(OtherSeat(seat));

    switch (side.Booster) {
    case BoosterEffect::Lock:
        // A second lock while the first still holds starts the count again.
        opponent.FirstDieLocked = true;
        // The count goes down with the opponent's finished moves, so a move already pending when
        // the lock lands counts as the first.
        opponent.RollsToUnlock = LevelCount(side, tuning.LockRolls);
        break;
    case BoosterEffect::NukeForce:
        // One charge event per step, because the clients' counters rise one step per event; a full nuke
        // still gets one event so that the hint to fire it shows again.
        do {
            // From charge 1 of 3 this adds two events of 1 each; from charge 3 it adds a single
            // event with amount 0.
            changes.push_back(ChargeNuke(seat));
        } while (side.NukeCharge < tuning.MaxNukeCharge);
        break;
    case BoosterEffect::Attack:
        changes.push_back(
            Hit(OtherSeat(seat), StatusAction::GotHitWithNormalDamage, LevelAmount(side, tuning.AttackDamage)));
        break;
    case BoosterEffect::Epic:
        changes.push_back(Heal(seat, LevelAmount(side, tuning.EpicHeal)));
        changes.push_back(
            Hit(OtherSeat(seat), StatusAction::GotHitWithGrenade, LevelAmount(side, tuning.EpicGrenadeDamage)));
        break;
    // Adds to whatever shield is left, without an upper limit, and reports no StatusChange.
    case BoosterEffect::Shield: side.ShieldPoints += LevelAmount(side, tuning.ShieldPoints); break;
    case BoosterEffect::NukePlus:
    case BoosterEffect::BombPlus: {
        const TrackToken laid = side.Booster == BoosterEffect::NukePlus ? TrackToken::Nuke : TrackToken::Grenade;
        std::vector<std::int32_t> tiles = TilesAhead(seat);
        // Tiles before the end of the lap first; among them empty tiles, then the least valuable tokens, so
        // that the booster costs the player as little as possible. A nuke never covers another token.
        const auto cost = [&](std::int32_t t) {
            constexpr int Never = 99;
            int rank = Never;
            switch (side.Tokens[static_cast<std::size_t>(t)]) {
            case TrackToken::None: rank = 0; break;
            case TrackToken::Damage: rank = 1; break;
            case TrackToken::Nuke: rank = 2; break;
            case TrackToken::Health: rank = 3; break;
            case TrackToken::Grenade: rank = Never; break;
            }
            if (laid == TrackToken::Nuke && rank != 0)
                return Never;
            // TilesAhead never returns the pawn's own tile, so a smaller number means the tile
            // wrapped. The extra 10 outweighs every rank: a damage token past the lap costs 11, a
            // health token before it only 3.
            const bool afterLap = t <= side.Position;
            return rank == Never ? Never : rank + (afterLap ? 10 : 0);
        };
        // Stability keeps the shuffled order among tiles of equal cost, so the choice stays random
        // yet repeats for the same seed.
        std::stable_sort(tiles.begin(), tiles.end(), [&](std::int32_t a, std::int32_t b) { return cost(a) < cost(b); });
        std::int32_t left = LevelCount(side, side.Booster == BoosterEffect::NukePlus ? tuning.NukePlusTokens
                                                                                      : tuning.BombPlusTokens);
        // Unusable tiles sort last, so the first one ends the loop. With only two empty tiles in
        // reach, NukePlus lays two tokens instead of three, and the charge is spent all the same.
        for (std::int32_t t : tiles) {
            if (left == 0 || cost(t) >= 99)
                break;
            side.Tokens[static_cast<std::size_t>(t)] = laid;
            --left;
        }
        break;
    }
    case BoosterEffect::Mine: {
        std::int32_t left = LevelCount(side, tuning.Mines);
        // Tiles already mined are passed over without using up a mine, so a repeated booster
        // spreads further.
        for (std::int32_t t : TilesAhead(OtherSeat(seat))) {
            if (left == 0)
                break;
            bool& mine = opponent.Mines[static_cast<std::size_t>(t)];
            if (!mine) {
                mine = true;
                --left;
            }
        }
        break;
    }
    }
    return ActionRefusal::None;
}

std::optional<Seat> MatchRules::Fallen() const
{
    for (Seat seat : {Seat::First, Seat::Second})
        if (State(seat).Health <= 0)
            return seat;
    return std::nullopt;
}

// One index runs through the shuffled tiles for all four kinds, so no tile gets two tokens and
// dealing stops when the tiles run out. The defaults lay at most 16 tokens on 23 tiles.
void MatchRules::Deal(Seat seat)
{
    SideState& side = Side(seat);
    side.Tokens.fill(TrackToken::None);
    std::vector<std::int32_t> tiles;
    for (std::int32_t t = 0; t < TrackLength; ++t)
        if (t != side.Position)  // the pawn's own tile stays empty: it would never be landed on this lap
            tiles.push_back(t);
    Shuffle(tiles, random);

    std::size_t next = 0;
    const std::pair<TrackToken, TokenCount> kinds[] = {
        {TrackToken::Health, tuning.HealthTokens},
        {TrackToken::Damage, tuning.DamageTokens},
        {TrackToken::Nuke, tuning.NukeTokens},
        {TrackToken::Grenade, tuning.GrenadeTokens},
    };
    for (const auto& [token, count] : kinds) {
        const std::int32_t n = random.Between(std::max(0, count.Min), std::max(0, count.Max));
        for (std::int32_t i = 0; i < n && next < tiles.size(); ++i)
            side.Tokens[static_cast<std::size_t>(tiles[next++])] = token;
    }
}

void MatchRules::Roll(Seat seat, bool countsTowardsUnlock)
{
    SideState& side = Side(seat);
    // Both dice can match: at charge 2 of 4 a matching double fills the card. Charge beyond the
    // requirement is dropped.
    for (std::int32_t& die : side.Dice) {
        die = random.Between(1, 6);
        if (die == side.BoosterDiceNumber)
            side.BoosterCharge = std::min(side.BoosterCharge + 1, side.BoosterRequiredDicesToFill);
    }
    if (countsTowardsUnlock && side.FirstDieLocked) {
        side.RollsToUnlock = std::max(0, side.RollsToUnlock - 1);
        if (side.RollsToUnlock == 0)
            side.FirstDieLocked = false;
    }
}

// At health 95 of 100, a heal of 10 gains 5. At full health the change is still returned, with
// amount 0.
StatusChange MatchRules::Heal(Seat seat, std::int32_t amount)
{
    SideState& side = Side(seat);
    const std::int32_t gained = std::clamp(tuning.MaxHealth - side.Health, 0, std::max(0, amount));
    side.Health += gained;
    return StatusChange{seat, StatusAction::GotHealth, gained, side.Health};
}

// The shield takes damage first and the rest stops at zero health. With shield 4 and health 5, a
// hit of 10 has 4 absorbed and reports 5 lost, not 6.
StatusChange MatchRules::Hit(Seat seat, StatusAction action, std::int32_t amount)
{
    SideState& side = Side(seat);
    amount = std::max(0, amount);
    const std::int32_t absorbed = std::min(side.ShieldPoints, amount);
    side.ShieldPoints -= absorbed;
    const std::int32_t lost = std::min(side.Health, amount - absorbed);
    side.Health -= lost;
    return StatusChange{seat, action, lost, side.Health};
}

StatusChange MatchRules::ChargeNuke(Seat seat)
{
    SideState& side = Side(seat);
    const std::int32_t gained = side.NukeCharge < tuning.MaxNukeCharge ? 1 : 0;
    side.NukeCharge += gained;
    return StatusChange{seat, StatusAction::ChargedNuke, gained, side.Health};
}

std::vector<std::int32_t> MatchRules::TilesAhead(Seat seat)
{
    const SideState& side = State(seat);
    std::vector<std::int32_t> beforeLap;
    std::vector<std::int32_t> afterLap;
    // At most 23 steps, so the walk neither returns to the pawn's tile nor lists a tile twice.
    // From tile 20 with reach 12 it gives 21 to 23 before the lap end, then 0 to 8.
    const std::int32_t reach = std::clamp(tuning.BoosterReach, 1, TrackLength - 1);
    for (std::int32_t d = 1; d <= reach; ++d) {
        const std::int32_t t = side.Position + d;
        // Tiles past the end of the lap are dealt afresh when the lap completes, so they come last.
        (t < TrackLength ? beforeLap : afterLap).push_back(t % TrackLength);
    }
    Shuffle(beforeLap, random);
    Shuffle(afterLap, random);
    beforeLap.insert(beforeLap.end(), afterLap.begin(), afterLap.end());
    return beforeLap;
}

std::int32_t MatchRules::LevelAmount(const SideState& side, std::int32_t base) const
{
    // Multiplying before dividing keeps the tenths: base 15 at level 5 gives 15 + 60 / 10 = 21,
    // where dividing first would give 19.
    return base + base * (side.BoosterLevel - 1) / 10;
}

std::int32_t MatchRules::LevelCount(const SideState& side, std::int32_t base) const
{
    // Levels 1 to 3 add nothing and level 4 adds the first one; base 3 at level 10 gives 6.
    return base + (side.BoosterLevel - 1) / 3;
}

} // namespace Quillmere::Server
