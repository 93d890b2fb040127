#pragma once
// The one gate between the server's match records and the match screen: every number that later enters
// arithmetic (health, charges, dice, positions, tile tokens, trophies and coins, the match's instants) is
// brought into the range the board can show. A hostile or broken server can then make the board wrong, but
// never make the client overflow, index out of range or wait for ever. The adapter bounds each record once,
// where it arrives; the rest of the match screen trusts what it is handed.

#include "engine/time/Clock.h"
#include "messages/MatchMessages.h"

#include <chrono>
#include <optional>
#include <vector>

namespace Quillmere::Match::Bounds {

inline constexpr int MaxHealth = 100;
inline constexpr int TrackLength = 24;
inline constexpr int FirstDieFace = 1;
inline constexpr int LastDieFace = 6;
inline constexpr int MaxNukeCharge = 3;
// A booster card never needs more dice than this to fill, nor a lock more rolls to let go.
inline constexpr int MaxBoosterDice = 99;
// Far above what one match pays out, far below what the header's sums can hold.
inline constexpr int MaxResultChange = 1'000'000;
// Booster and avatar ids name pictures of a catalogue; an id past this names none.
inline constexpr int MaxCatalogueId = 9'999;
inline constexpr int MaxTrophies = 100'000'000;
// The start banner waits at most this long for a start instant, and a match clock counts down at most this
// long: a server that names a year far away has named no real moment.
inline constexpr std::chrono::seconds MaxStartWait{30};
inline constexpr std::chrono::hours MaxMatchLength{1};

Models::BoosterGameplayProperties Bounded(Models::BoosterGameplayProperties properties);
Models::RoomPlayerInfo Bounded(Models::RoomPlayerInfo info);
Models::PlayerRoundInfo Bounded(Models::PlayerRoundInfo info);
std::optional<Models::PlayerRoundInfo> Bounded(std::optional<Models::PlayerRoundInfo> info);
Models::RoomPlayerList Bounded(Models::RoomPlayerList room);
Models::OpponentMovePawnEvent Bounded(Models::OpponentMovePawnEvent event);
Models::PlayerStatusUpdatedEvent Bounded(Models::PlayerStatusUpdatedEvent event);
Models::BoosterActivatedEvent Bounded(Models::BoosterActivatedEvent event);
Models::MatchEndEvent Bounded(Models::MatchEndEvent event);
Models::PlayerBackResponse Bounded(Models::PlayerBackResponse reply);

// The match's start instant, no later than MaxStartWait after now.
Engine::DateTime BoundedStart(const Engine::DateTime& start, const Engine::DateTime& now);
// The match clock's end instant, no later than MaxMatchLength after now (a past end stays: the clock shows 0).
Engine::DateTime BoundedEnd(const Engine::DateTime& end, const Engine::DateTime& now);

} // namespace Quillmere::Match::Bounds
