/*
 * Translates the match's own state into the records sent to clients. The Make functions copy from
 * the configuration and a side's state and build on one another: a room player is the player's
 * profile plus the round state. They keep no state and hold no reference to the match, so a record
 * remains a snapshot of the moment it was made.
 */
#include "server/match/MatchRecords.h"

#include <utility>

namespace Quillmere::Server::MatchRecords {

// The rules' enumerations share the wire's values, so the translations below are plain casts.
static_assert(static_cast<int>(TrackToken::Grenade) == static_cast<int>(Models::TileToken::Grenade));
// If a value pinned here is renumbered on one side only, the build fails instead of clients
// receiving the wrong meaning.
static_assert(static_cast<int>(TrackToken::Nuke) == static_cast<int>(Models::TileToken::Nuke));
static_assert(static_cast<int>(StatusAction::GotHitWithGrenade) ==
              static_cast<int>(Models::PlayerAction::GotHitWithGrenade));
static_assert(static_cast<int>(StatusAction::ChargedNuke) == static_cast<int>(Models::PlayerAction::ChargedNuke));
static_assert(static_cast<int>(SeatOutcome::Draw) == static_cast<int>(Models::GameResult::Draw));
static_assert(static_cast<int>(SeatOutcome::Lose) == static_cast<int>(Models::GameResult::Lose));
static_assert(static_cast<int>(BoosterEffect::Mine) == static_cast<int>(Models::BoosterType::MineBooster));
static_assert(static_cast<int>(BoosterEffect::Shield) == static_cast<int>(Models::BoosterType::ShieldBooster));
static_assert(static_cast<int>(BoosterEffect::NukePlus) == static_cast<int>(Models::BoosterType::NukePlusBooster));

// The same snapshot serves the start, the end of a walk, boosters and a returning player, so a
// field added here reaches all of them.
Models::PlayerRoundInfo MakePlayerRoundInfo(const SideState& side)
{
    Models::PlayerRoundInfo info;
    info.Dices = std::vector<std::int32_t>{side.Dice[0], side.Dice[1]};
    std::vector<Models::TileToken> tokens;
    tokens.reserve(side.Tokens.size());
    // Keeps the track's order: a token's index in the list is its tile number.
    for (TrackToken token : side.Tokens)
        tokens.push_back(ToTileToken(token));
    info.TileTokens = std::move(tokens);
    info.Position = side.Position;
    info.Health = side.Health;
    info.NukeChargeAmount = side.NukeCharge;
    info.BoosterChargeAmount = side.BoosterCharge;
    info.BoosterGameplayProperties =
        Models::BoosterGameplayProperties{side.BoosterDiceNumber, side.BoosterRequiredDicesToFill};
    info.IsFirstDiceLocked = side.FirstDieLocked;
    // Reported as 0 while the die is unlocked, whatever count the side still holds.
    info.RemainingRollingDicesToUnlockFirstDice = side.FirstDieLocked ? side.RollsToUnlock : 0;
    return info;
}

// The bot flag and the booster's level are not copied.
Models::RoomPlayerInfo MakeRoomPlayerInfo(const MatchPlayerConfig& player)
{
    Models::RoomPlayerInfo info;
    info.PlayerID = player.PlayerID;
    info.Username = player.Username;
    info.Avatar = player.Avatar;
    info.BoosterID = player.BoosterID;
    info.Trophy = player.Trophy;
    return info;
}

Models::RoomPlayer MakeRoomPlayer(const MatchPlayerConfig& player, const SideState& side)
{
    Models::RoomPlayer room(MakeRoomPlayerInfo(player));
    room.PlayerRoundInfo = MakePlayerRoundInfo(side);
    return room;
}

// The caller passes the id because a StatusChange names only the affected seat.
Models::PlayerStatusUpdatedEvent MakeStatusEvent(std::int32_t affectedPlayerId, const StatusChange& change)
{
    Models::PlayerStatusUpdatedEvent event;
    event.PlayerID = affectedPlayerId;
    event.Action = ToPlayerAction(change.Action);
    event.ChangeAmount = change.ChangeAmount;
    event.FinalHealth = change.FinalHealth;
    return event;
}

// Plain casts without a range check, which suits values that come from the rules themselves.
Models::TileToken ToTileToken(TrackToken token) { return static_cast<Models::TileToken>(token); }
Models::PlayerAction ToPlayerAction(StatusAction action) { return static_cast<Models::PlayerAction>(action); }
Models::GameResult ToGameResult(SeatOutcome outcome) { return static_cast<Models::GameResult>(outcome); }

// Goes the other way, from the wire's type to the rules' effect, and so checks the range before
// casting.
BoosterEffect ToBoosterEffect(Models::BoosterType type)
{
    // Compared as a number, with Lock as the lowest effect and Mine as the highest. An effect
    // added beyond Mine would come back as Lock until the upper bound is moved.
    const auto value = static_cast<std::int32_t>(type);
    // A type this server does not know plays as the first effect rather than as undefined behaviour.
    if (value < static_cast<std::int32_t>(BoosterEffect::Lock) || value > static_cast<std::int32_t>(BoosterEffect::Mine))
        return BoosterEffect::Lock;
    return static_cast<BoosterEffect>(value);
}

} // namespace Quillmere::Server::MatchRecords
