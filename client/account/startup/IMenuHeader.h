#pragma once
// What the startup requests hand the main menu's header: the player's coins and trophies.

namespace Quillmere::Account {

class IMenuHeader {
public:
    virtual ~IMenuHeader() = default;
    virtual void UpdateResourcesInHeader(int finalCoin, int finalTrophy) = 0;
};

} // namespace Quillmere::Account
