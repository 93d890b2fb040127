/*
 * Plays one seat as a small state machine that Match::Tick drives. The bot waits for the start,
 * thinks until nextAction, then fires the nuke, plays the booster or moves a die. A move leads to
 * Walking, whose end is reported to the match before the next thinking pause. Everything goes
 * through the match's seat requests, and one Tick performs at most one of them.
 */
#include "server/match/BotPlayer.h"

#include "messages/MatchMessages.h"
#include "server/match/Match.h"

#include <algorithm>
#include <array>

namespace Quillmere::Server {

BotPlayer::BotPlayer(Match& matchIn, Seat seatIn, std::uint64_t seed, BotTiming timingIn)
    : match(matchIn), seat(seatIn), random(seed), timing(timingIn)
{
}

void BotPlayer::Tick(MatchClock::time_point now)
{
    if (match.IsOver())
        return;
    switch (phase) {
    case Phase::WaitingForStart:
        if (now < match.StartTime())
            return;
        phase = Phase::Thinking;
        // Counted from the start time rather than from now, so a late tick doesn't lengthen the
        // first pause. With the default timing the first decision falls 1.8 to 3.5 seconds after
        // the start.
        nextAction = After(match.StartTime(), timing.RollSeconds + ThinkSeconds());
        return;
    case Phase::Walking:
        if (now < nextAction)
            return;
        // This landing may end the match; the IsOver check at the top of the next Tick then stops
        // the bot.
        match.MovePawnEnded(seat);
        phase = Phase::Thinking;
        nextAction = After(now, timing.RollSeconds + ThinkSeconds());
        return;
    case Phase::Thinking:
        if (now >= nextAction)
            Decide(now);
        return;
    }
}

// Tries nuke, booster and die in that order and makes one request per call. Nuke and booster leave
// the phase at Thinking, so a die can follow after another pause.
void BotPlayer::Decide(MatchClock::time_point now)
{
    const SideState& mine = match.State(seat);
    if (ShouldFireNuke(now)) {
        match.UseNuke(seat);
        nextAction = After(now, ThinkSeconds());
        return;
    }
    // A second lock on a die that is already locked would only restart its count, so the bot keeps the card.
    const bool lockWasted = mine.Booster == BoosterEffect::Lock && match.State(OtherSeat(seat)).FirstDieLocked;
    if (mine.BoosterCharge >= mine.BoosterRequiredDicesToFill && !lockWasted) {
        match.UseBooster(seat);
        nextAction = After(now, ThinkSeconds());
        return;
    }
    const std::int32_t die = PickDie();
    // A refused move keeps the bot in Thinking and retries after a new pause, instead of waiting
    // for a walk that never began.
    if (die < 0 || match.MovePawn(seat, die)->RequestValidityState != Models::RequestValidityState::Valid) {
        nextAction = After(now, ThinkSeconds());
        return;
    }
    phase = Phase::Walking;
    // Pending is read after MovePawn, which set it. Five steps at the default timing give 5 * 0.5
    // + 0.4 = 2.9 seconds.
    const std::int32_t steps = match.State(seat).Pending ? match.State(seat).Pending->Steps : 0;
    nextAction = After(now, steps * timing.SecondsPerStep + timing.LandingSeconds);
}

bool BotPlayer::ShouldFireNuke(MatchClock::time_point now) const
{
    const MatchTuning& tuning = match.Tuning();
    const std::int32_t charge = match.State(seat).NukeCharge;
    if (charge <= 0)
        return false;
    if (charge >= tuning.MaxNukeCharge)
        return true;
    // A charge beyond the damage table uses its last entry.
    const auto index = static_cast<std::size_t>(
        std::min<std::int32_t>(charge, static_cast<std::int32_t>(tuning.NukeDamageByCharge.size()) - 1));
    if (match.State(OtherSeat(seat)).Health <= tuning.NukeDamageByCharge[index])
        return true;
    return now + std::chrono::duration_cast<MatchClock::duration>(
                     std::chrono::duration<double>(timing.LastSecondsForNuke)) >= match.EndTime();
}

std::int32_t BotPlayer::PickDie()
{
    const SideState& mine = match.State(seat);
    // Tile scores are never negative, so -1 marks a die that can't be picked.
    std::array<double, 2> scores{-1.0, -1.0};
    for (std::int32_t index = 0; index < 2; ++index) {
        if (index == 0 && mine.FirstDieLocked)
            continue;
        const std::int32_t target = mine.Position + mine.Dice[static_cast<std::size_t>(index)];
        // A little noise keeps the bot from playing like a machine; a completed lap brings a fresh deal.
        scores[static_cast<std::size_t>(index)] = TileScore(target % TrackLength) +
                                                  (target >= TrackLength ? 0.5 : 0.0) + random.Uniform(0.0, 0.6);
    }
    if (scores[0] < 0 && scores[1] < 0)
        return -1;
    // A tie goes to the first die.
    return scores[1] > scores[0] ? 1 : 0;
}

double BotPlayer::TileScore(std::int32_t tile) const
{
    const SideState& mine = match.State(seat);
    const MatchTuning& tuning = match.Tuning();
    switch (mine.Tokens[static_cast<std::size_t>(tile)]) {
    case TrackToken::None: return 0.0;
    case TrackToken::Grenade: return 4.0;
    case TrackToken::Damage: return 3.0;
    // Tokens whose gain would be partly or wholly wasted, at full nuke charge or nearly full
    // health, score low but still beat an empty tile.
    case TrackToken::Nuke: return mine.NukeCharge < tuning.MaxNukeCharge ? 2.5 : 0.3;
    case TrackToken::Health: return tuning.MaxHealth - mine.Health >= tuning.HealthTokenAmount ? 3.5 : 0.5;
    }
    return 0.0;
}

MatchClock::time_point BotPlayer::After(MatchClock::time_point from, double seconds) const
{
    return from + std::chrono::duration_cast<MatchClock::duration>(std::chrono::duration<double>(seconds));
}

double BotPlayer::ThinkSeconds() { return random.Uniform(timing.MinThinkSeconds, timing.MaxThinkSeconds); }

} // namespace Quillmere::Server
