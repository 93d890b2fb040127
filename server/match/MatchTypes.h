#pragma once
// Small value types shared by the match rules, the match and the computer opponent.

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace Quillmere::Server {

// The match runs on a monotonic clock; the server-app passes its readings to Match::Tick.
using MatchClock = std::chrono::steady_clock;

// A seat is a player's place in the room: First is index 0 of every room-ordered list, Second index 1.
enum class Seat : std::uint8_t { First = 0, Second = 1 };

constexpr Seat OtherSeat(Seat seat) { return seat == Seat::First ? Seat::Second : Seat::First; }
constexpr std::size_t SeatIndex(Seat seat) { return static_cast<std::size_t>(seat); }
const char* SeatName(Seat seat);

// Every side's closed track has this many tiles; positions wrap from 23 to 0.
inline constexpr int TrackLength = 24;

// The rules' own token kinds; their values are those of the wire's TileToken.
enum class TrackToken : std::int32_t { None = 0, Health = 1, Damage = 2, Nuke = 3, Grenade = 4 };
const char* TrackTokenName(TrackToken token);

// What happened to a player; the values are those of the wire's PlayerAction.
enum class StatusAction : std::int32_t {
    GotHealth = 0,
    ChargedNuke = 1,
    GotHitWithNormalDamage = 2,
    GotHitWithNuke = 3,
    GotHitWithGrenade = 4,
};
const char* StatusActionName(StatusAction action);

// The eight booster effects; the values are those of the wire's BoosterType.
enum class BoosterEffect : std::int32_t {
    Lock = 0,
    NukeForce = 1,
    Attack = 2,
    Epic = 3,
    Shield = 4,
    NukePlus = 5,
    BombPlus = 6,
    Mine = 7,
};
const char* BoosterEffectName(BoosterEffect effect);

// One change of a player's status, sent to both players as a PlayerStatusUpdatedEvent.
struct StatusChange {
    Seat Affected = Seat::First;
    StatusAction Action = StatusAction::GotHealth;
    std::int32_t ChangeAmount = 0;
    std::int32_t FinalHealth = 0;

    bool operator==(const StatusChange&) const = default;
};

// Why a player's match request was refused (its reply then carries RequestValidityState Invalid).
enum class ActionRefusal : std::uint8_t {
    None,
    NotInMatch,
    MatchOver,
    BadDiceIndex,
    FirstDieLocked,
    MoveInProgress,
    NoNukeCharge,
    BoosterNotCharged,
};
const char* ActionRefusalName(ActionRefusal refusal);

// How a match ended.
enum class MatchEndReason : std::uint8_t { None, HealthZero, TimeUp, Resignation };
const char* MatchEndReasonName(MatchEndReason reason);

// The outcome for one seat; the values are those of the wire's GameResult.
enum class SeatOutcome : std::int32_t { Win = 0, Lose = 1, Draw = 2 };
const char* SeatOutcomeName(SeatOutcome outcome);

} // namespace Quillmere::Server
