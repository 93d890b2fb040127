/*
 * Looks up entries in an account's booster and milestone lists by linear search; nothing here
 * touches the database.
 */
#include "server/Account.h"

#include <algorithm>

namespace Quillmere::Server {

HeldBooster* Account::FindBooster(int boosterId) {
    auto found = std::find_if(Boosters.begin(), Boosters.end(),
                              [boosterId](const HeldBooster& held) { return held.BoosterId == boosterId; });
    return found == Boosters.end() ? nullptr : &*found;
}

const HeldBooster* Account::FindBooster(int boosterId) const {
    // The cast is harmless because the other overload only searches and changes nothing.
    return const_cast<Account*>(this)->FindBooster(boosterId);
}

HeldBooster& Account::HoldBooster(int boosterId) {
    if (HeldBooster* held = FindBooster(boosterId))
        return *held;
    // Adding an entry may move the vector's storage, so pointers and references from earlier
    // lookups must not be used afterwards.
    Boosters.push_back(HeldBooster{boosterId, 0, std::nullopt});
    return Boosters.back();
}

bool Account::HasClaimed(int milestone) const {
    return std::find(ClaimedMilestones.begin(), ClaimedMilestones.end(), milestone) != ClaimedMilestones.end();
}

} // namespace Quillmere::Server
