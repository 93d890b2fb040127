#pragma once
// Shared set-up of the match tests: a two-player configuration on a fixed clock and helpers to read the
// outbox.

#include "messages/MatchMessages.h"
#include "server/match/Match.h"

#include <chrono>
#include <memory>
#include <vector>

namespace Quillmere::Server::Testing {

inline constexpr std::int32_t FirstId = 501;
inline constexpr std::int32_t SecondId = 502;

inline MatchClock::time_point Origin() { return MatchClock::time_point{} + std::chrono::hours(10); }

// 2026-01-01 00:00:00 UTC, a whole second, so play begins exactly StartDelaySeconds after creation.
inline std::chrono::system_clock::time_point WallOrigin()
{
    return std::chrono::system_clock::time_point{} + std::chrono::seconds(1767225600);
}

inline MatchClock::duration Ms(std::int64_t milliseconds) { return std::chrono::milliseconds(milliseconds); }

inline MatchConfig TwoPlayers(std::uint64_t seed = 7)
{
    MatchConfig config;
    config.Seed = seed;
    config.CreatedAt = Origin();
    config.CreatedWallClock = WallOrigin();
    config.Players[0] = MatchPlayerConfig{FirstId, "first", 3, 100, 11, BoosterEffect::Attack, 1, 6, 2, false};
    config.Players[1] = MatchPlayerConfig{SecondId, "second", 4, 40, 12, BoosterEffect::Lock, 1, 5, 2, false};
    return config;
}

// The events of one type in an outbox, for one receiver.
template <class Event>
std::vector<const Event*> EventsFor(const std::vector<OutboxEntry>& outbox, Seat to)
{
    std::vector<const Event*> found;
    for (const OutboxEntry& entry : outbox)
        if (entry.To == to)
            if (const auto* event = dynamic_cast<const Event*>(entry.Event.get()))
                found.push_back(event);
    return found;
}

inline bool IsValid(const Models::ResponseMessage& reply)
{
    return reply.RequestValidityState == Models::RequestValidityState::Valid;
}

// Clears a side's track so that a test decides exactly what the pawn lands on.
inline void ClearTrack(SideState& side)
{
    side.Tokens.fill(TrackToken::None);
    side.Mines.fill(false);
}

} // namespace Quillmere::Server::Testing
