#pragma once
// What the startup requests hand the trophy progression road: the player's rewards along it.

#include "messages/MenuMessages.h"

#include <vector>

namespace Quillmere::Account {

class IProgressionRoad {
public:
    virtual ~IProgressionRoad() = default;
    virtual void Initialize(const std::vector<Models::PlayerProgressionReward>& progressionRewards) = 0;
};

} // namespace Quillmere::Account
