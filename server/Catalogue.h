#pragma once
// The meta-game's data tables: boosters, wheel slots, the progression road, avatars and what a new account gets.

#include "messages/Records.h"

#include <string>
#include <vector>

namespace Quillmere::Server {

struct WheelSlot {
    Models::WheelOfFortuneReward Reward;
    int Weight = 1;  // relative chance of the slot
};

struct Milestone {
    int RequiredTrophy = 0;
    Models::ResourceInfo Reward;
};

struct AvatarEntry {
    int Id = 0;
    bool Active = true;
};

struct StartingStock {
    int BoosterId = 0;
    int Amount = 0;
};

class Catalogue {
public:
    // The game's tables as shipped.
    static Catalogue Default();

    std::vector<Models::MenuBooster> Boosters;
    std::vector<WheelSlot> Wheel;
    std::vector<Milestone> Road;  // strictly increasing RequiredTrophy
    std::vector<AvatarEntry> Avatars;
    std::vector<Models::AdNetwork> AdNetworkOrder;
    Models::VersionCheckMessages VersionMessages;
    std::vector<std::string> BotNames;

    int StartingCoins = 0;
    int StartingAvatar = 0;
    std::vector<StartingStock> StartingBoosters;

    const Models::MenuBooster* FindBooster(int boosterId) const;
    bool IsAvatarActive(int avatarId) const;
    // The active boosters a bundle of this type may contain; for Specific, exactly the listed chances.
    std::vector<int> BundleCandidates(const Models::BundleBooster& bundle) const;
};

} // namespace Quillmere::Server
