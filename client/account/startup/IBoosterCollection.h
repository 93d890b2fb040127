#pragma once
// What the startup requests hand the main menu's booster collection: the player's boosters, which the
// collection copies and keeps.

#include "messages/MenuMessages.h"

namespace Quillmere::Account {

class IBoosterCollection {
public:
    virtual ~IBoosterCollection() = default;
    virtual void Initialize(const Models::PlayerBoostersData& playerBoostersData) = 0;
};

} // namespace Quillmere::Account
