/*
 * Maps each enum of the match to constant text, with no state of its own. The results are string
 * literals, so they are never null, stay valid for the whole run and must not be freed. The
 * switches have no default case, which lets a compiler that warns about unhandled enumerators
 * point out a name left behind when an enum grows.
 */
#include "server/match/MatchTypes.h"

namespace Quillmere::Server {

const char* SeatName(Seat seat) { return seat == Seat::First ? "First" : "Second"; }

const char* TrackTokenName(TrackToken token)
{
    switch (token) {
    case TrackToken::None: return "None";
    case TrackToken::Health: return "Health";
    case TrackToken::Damage: return "Damage";
    case TrackToken::Nuke: return "Nuke";
    case TrackToken::Grenade: return "Grenade";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. Without
    // it the function would run off its end, which is undefined.
    return "Unknown";
}

const char* StatusActionName(StatusAction action)
{
    switch (action) {
    case StatusAction::GotHealth: return "GotHealth";
    case StatusAction::ChargedNuke: return "ChargedNuke";
    case StatusAction::GotHitWithNormalDamage: return "GotHitWithNormalDamage";
    case StatusAction::GotHitWithNuke: return "GotHitWithNuke";
    case StatusAction::GotHitWithGrenade: return "GotHitWithGrenade";
    }
    return "Unknown";
}

// These names carry the suffix "Booster", so they differ from the enumerators' own spelling.
const char* BoosterEffectName(BoosterEffect effect)
{
    switch (effect) {
    case BoosterEffect::Lock: return "LockBooster";
    case BoosterEffect::NukeForce: return "NukeForceBooster";
    case BoosterEffect::Attack: return "AttackBooster";
    case BoosterEffect::Epic: return "EpicBooster";
    case BoosterEffect::Shield: return "ShieldBooster";
    case BoosterEffect::NukePlus: return "NukePlusBooster";
    case BoosterEffect::BombPlus: return "BombPlusBooster";
    case BoosterEffect::Mine: return "MineBooster";
    }
    return "Unknown";
}

const char* ActionRefusalName(ActionRefusal refusal)
{
    switch (refusal) {
    // This is what an accepted action yields. TrackToken and MatchEndReason use the same text, so
    // the string alone does not tell which enum it came from.
    case ActionRefusal::None: return "None";
    case ActionRefusal::NotInMatch: return "NotInMatch";
    case ActionRefusal::MatchOver: return "MatchOver";
    case ActionRefusal::BadDiceIndex: return "BadDiceIndex";
    case ActionRefusal::FirstDieLocked: return "FirstDieLocked";
    case ActionRefusal::MoveInProgress: return "MoveInProgress";
    case ActionRefusal::NoNukeCharge: return "NoNukeCharge";
    case ActionRefusal::BoosterNotCharged: return "BoosterNotCharged";
    }
    return "Unknown";
}

const char* MatchEndReasonName(MatchEndReason reason)
{
    switch (reason) {
    case MatchEndReason::None: return "None";
    case MatchEndReason::HealthZero: return "HealthZero";
    case MatchEndReason::TimeUp: return "TimeUp";
    case MatchEndReason::Resignation: return "Resignation";
    }
    return "Unknown";
}

const char* SeatOutcomeName(SeatOutcome outcome)
{
    switch (outcome) {
    case SeatOutcome::Win: return "Win";
    case SeatOutcome::Lose: return "Lose";
    case SeatOutcome::Draw: return "Draw";
    }
    return "Unknown";
}

} // namespace Quillmere::Server
