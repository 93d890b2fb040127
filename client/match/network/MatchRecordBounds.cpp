/*
 * Puts the server's numbers into range by taking each record by value, correcting it and handing
 * it back. The overloads nest: a player-back reply passes its room down, the room passes each
 * player's two parts, and a round info reaches its dice, tiles and booster. Numbers are pulled to
 * the nearest limit with a warning, an unknown tile token becomes None without one, and an unknown
 * result becomes a draw. Optional parts that are absent stay absent. Nothing is kept between
 * calls.
 */
#include "client/match/network/MatchRecordBounds.h"

#include "engine/support/Log.h"

#include <algorithm>
#include <string>

namespace Quillmere::Match::Bounds {
namespace {

// Clamps and says so once per value, so that a server sending nonsense shows up in the log.
int Clamp(int value, int low, int high, const char* what) {
    // Both ends count as valid, and low must not exceed high or std::clamp is undefined. For a
    // die, 9 becomes 6 and 0 becomes 1.
    const int bounded = std::clamp(value, low, high);
    if (bounded != value)
        Log::Warning(std::string("GameplayNetwork: the server's ") + what + " " + std::to_string(value) +
                     " is out of range; " + std::to_string(bounded) + " is used");
    return bounded;
}

// Compares as numbers, because a record can carry a value that no enumerator has. The test relies
// on None being the lowest token and Grenade the highest: one added after Grenade turns into None
// until the limit here moves too.
Models::TileToken Bounded(Models::TileToken token) {
    const auto number = static_cast<std::int32_t>(token);
    if (number < static_cast<std::int32_t>(Models::TileToken::None) ||
        number > static_cast<std::int32_t>(Models::TileToken::Grenade))
        return Models::TileToken::None;
    return token;
}

// An instant later than `latest` is no real moment of this match (a placeholder year, a stamp in another clock).
Engine::DateTime NotAfter(const Engine::DateTime& instant, const Engine::DateTime& latest, const char* what) {
    // Only the late side is limited; an instant in the past passes unchanged.
    if (instant > latest) {
        Log::Warning(std::string("GameplayNetwork: the match's ") + what + " " + instant.ToString() +
                     " is too far away; " + latest.ToString() + " is used");
        return latest;
    }
    return instant;
}

} // namespace

Models::BoosterGameplayProperties Bounded(Models::BoosterGameplayProperties properties) {
    properties.DiceNumber = Clamp(properties.DiceNumber, FirstDieFace, LastDieFace, "booster die");
    // The lowest fill is 1, not 0 as for the charge, so a card never asks for zero dice.
    properties.RequiredDicesToFill = Clamp(properties.RequiredDicesToFill, 1, MaxBoosterDice, "booster fill");
    return properties;
}

Models::RoomPlayerInfo Bounded(Models::RoomPlayerInfo info) {
    info.Avatar = Clamp(info.Avatar, 0, MaxCatalogueId, "avatar id");
    info.BoosterID = Clamp(info.BoosterID, 0, MaxCatalogueId, "booster id");
    info.Trophy = Clamp(info.Trophy, 0, MaxTrophies, "trophy count");
    return info;
}

Models::PlayerRoundInfo Bounded(Models::PlayerRoundInfo info) {
    if (info.Dices)
        for (std::int32_t& die : *info.Dices)
            die = Clamp(die, FirstDieFace, LastDieFace, "die");
    if (info.TileTokens) {
        // This only ever shortens: 30 tokens become 24, while a list of 10 stays at 10, so readers
        // must still check its size. Cutting first spares the loop the tokens that are dropped.
        if (info.TileTokens->size() > static_cast<std::size_t>(TrackLength))
            info.TileTokens->resize(static_cast<std::size_t>(TrackLength));
        for (Models::TileToken& token : *info.TileTokens)
            token = Bounded(token);
    }
    // The position is an index, so its top is 23 on a track of 24. A 24 stops at 23 and does not
    // wrap to 0.
    info.Position = Clamp(info.Position, 0, TrackLength - 1, "pawn position");
    info.Health = Clamp(info.Health, 0, MaxHealth, "health");
    info.NukeChargeAmount = Clamp(info.NukeChargeAmount, 0, MaxNukeCharge, "nuke charge");
    if (info.BoosterGameplayProperties)
        info.BoosterGameplayProperties = Bounded(*info.BoosterGameplayProperties);
    info.BoosterChargeAmount = Clamp(info.BoosterChargeAmount, 0, MaxBoosterDice, "booster charge");
    info.RemainingRollingDicesToUnlockFirstDice =
        Clamp(info.RemainingRollingDicesToUnlockFirstDice, 0, MaxBoosterDice, "rolls to unlock");
    return info;
}

// The dereference selects the plain overload; passing the optional itself would make this function
// call itself.
std::optional<Models::PlayerRoundInfo> Bounded(std::optional<Models::PlayerRoundInfo> info) {
    if (info)
        info = Bounded(std::move(*info));
    return info;
}

Models::RoomPlayerList Bounded(Models::RoomPlayerList room) {
    for (Models::RoomPlayer& player : room) {
        if (player.RoomPlayerInfo)
            player.RoomPlayerInfo = Bounded(std::move(*player.RoomPlayerInfo));
        player.PlayerRoundInfo = Bounded(std::move(player.PlayerRoundInfo));
    }
    return room;
}

Models::OpponentMovePawnEvent Bounded(Models::OpponentMovePawnEvent event) {
    event.DiceIndex = Clamp(event.DiceIndex, 0, 1, "die index");
    return event;
}

Models::PlayerStatusUpdatedEvent Bounded(Models::PlayerStatusUpdatedEvent event) {
    // Negative amounts become 0, so the sign of a change cannot travel in this field. The two
    // values are bounded separately and not checked against each other.
    event.ChangeAmount = Clamp(event.ChangeAmount, 0, MaxHealth, "health change");
    event.FinalHealth = Clamp(event.FinalHealth, 0, MaxHealth, "health");
    return event;
}

Models::BoosterActivatedEvent Bounded(Models::BoosterActivatedEvent event) {
    if (event.PlayersRoundInfo)
        for (Models::PlayerRoundInfo& info : *event.PlayersRoundInfo)
            info = Bounded(std::move(info));
    return event;
}

Models::MatchEndEvent Bounded(Models::MatchEndEvent event) {
    // As with tile tokens, the test needs Win to stay the lowest result and Draw the highest.
    const auto result = static_cast<std::int32_t>(event.Result);
    if (result < static_cast<std::int32_t>(Models::GameResult::Win) ||
        result > static_cast<std::int32_t>(Models::GameResult::Draw)) {
        // No tower falls and nothing is won or lost on a result the client cannot name.
        Log::Warning("GameplayNetwork: the match result " + std::to_string(result) + " is unknown; a draw is shown");
        event.Result = Models::GameResult::Draw;
    }
    if (event.PlayersHealth)
        for (std::int32_t& health : *event.PlayersHealth)
            health = Clamp(health, 0, MaxHealth, "final health");
    // These two may be negative, so the range is symmetric: -2,000,000 becomes -1,000,000.
    event.TrophyChange = Clamp(event.TrophyChange, -MaxResultChange, MaxResultChange, "trophy change");
    event.CoinChange = Clamp(event.CoinChange, -MaxResultChange, MaxResultChange, "coin change");
    return event;
}

Models::PlayerBackResponse Bounded(Models::PlayerBackResponse reply) {
    if (reply.RoomPlayers)
        reply.RoomPlayers = Bounded(std::move(*reply.RoomPlayers));
    return reply;
}

// With now at 12:00:00, a start at 12:05:00 becomes 12:00:30. Both instants must come from the
// same clock.
Engine::DateTime BoundedStart(const Engine::DateTime& start, const Engine::DateTime& now) {
    return NotAfter(start, now + MaxStartWait, "start");
}

Engine::DateTime BoundedEnd(const Engine::DateTime& end, const Engine::DateTime& now) {
    return NotAfter(end, now + MaxMatchLength, "end");
}

} // namespace Quillmere::Match::Bounds
