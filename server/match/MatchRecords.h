#pragma once
// Translation between the rules' own state and the wire records of the match.

#include "messages/MatchMessages.h"
#include "messages/MenuMessages.h"
#include "server/match/MatchConfig.h"
#include "server/match/SideState.h"

namespace Quillmere::Server::MatchRecords {

Models::PlayerRoundInfo MakePlayerRoundInfo(const SideState& side);
Models::RoomPlayerInfo MakeRoomPlayerInfo(const MatchPlayerConfig& player);
Models::RoomPlayer MakeRoomPlayer(const MatchPlayerConfig& player, const SideState& side);
Models::PlayerStatusUpdatedEvent MakeStatusEvent(std::int32_t affectedPlayerId, const StatusChange& change);

Models::TileToken ToTileToken(TrackToken token);
Models::PlayerAction ToPlayerAction(StatusAction action);
Models::GameResult ToGameResult(SeatOutcome outcome);
// For the server-app: the booster effect of a catalogue booster's Type.
BoosterEffect ToBoosterEffect(Models::BoosterType type);

} // namespace Quillmere::Server::MatchRecords
