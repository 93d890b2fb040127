#pragma once
// One player's stored state, as loaded from and saved back to the database in one piece.

#include "server/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace Quillmere::Server {

struct HeldBooster {
    int BoosterId = 0;
    int Amount = 0;
    // When one more can be taken for free; empty while no such wait runs.
    std::optional<UnixSeconds> NextFreeAt;
};

struct Account {
    int PlayerId = 0;
    std::string Username;
    std::optional<std::string> Email;
    int AvatarId = 0;
    int Coins = 0;
    int Trophies = 0;
    int HighestTrophies = 0;

    int Games = 0;
    int Wins = 0;
    int Losses = 0;
    int Draws = 0;
    int WinStreak = 0;
    int MaxWinStreak = 0;

    UnixSeconds CreatedAt = 0;
    UnixSeconds NextSpinAt = 0;
    int AdsRemaining = 0;
    UnixSeconds AdsResetAt = 0;
    UnixSeconds LastAdAt = 0;

    // In the order the player got them.
    std::vector<HeldBooster> Boosters;
    // Indexes into the progression road.
    std::vector<int> ClaimedMilestones;

    HeldBooster* FindBooster(int boosterId);
    const HeldBooster* FindBooster(int boosterId) const;
    // The held entry, created with no stock when the player had none.
    HeldBooster& HoldBooster(int boosterId);
    bool HasClaimed(int milestone) const;
};

} // namespace Quillmere::Server
