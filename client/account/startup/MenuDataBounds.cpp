/*
 * Each Bounded overload takes a record by value, clamps its numbers in place and returns it, so
 * callers must use the result and not the record they passed in. The Bound helpers do the same by
 * reference for nested records, and ForEach carries them through optional lists. Absent records
 * and lists stay absent; nothing is filled in or removed. Clamp does the actual work and logs a
 * warning for a value it changes.
 */
#include "client/account/startup/MenuDataBounds.h"

#include "engine/support/Log.h"

#include <algorithm>
#include <string>

namespace Quillmere::Account::Bounds {
namespace {

// Clamps and says so, so that a server sending nonsense shows up in the log.
void Clamp(std::int32_t& value, int low, int high, const char* what) {
    // Kept apart from value so that the warning can show both numbers. A coin count of -5 becomes
    // 0, and 2,000,000,000 becomes 1,000,000,000; a value on either limit passes without a
    // warning.
    const std::int32_t bounded = std::clamp(value, low, high);
    if (bounded != value)
        Log::Warning(std::string("The server's ") + what + " " + std::to_string(value) + " is out of range; " +
                     std::to_string(bounded) + " is used");
    value = bounded;
}

// Items are handed over by reference, so what the callback clamps changes the list itself.
template <class T, class Each>
void ForEach(std::optional<std::vector<T>>& list, Each each) {
    if (list)
        for (T& item : *list)
            each(item);
}

void Bound(Models::MenuBooster& booster) {
    Clamp(booster.Id, 0, MaxCatalogueId, "booster id");
    if (booster.UnlockProperties)
        Clamp(booster.UnlockProperties->RequiredTrophyToUnlock, 0, MaxTrophies, "trophies to unlock");
    if (Models::BoosterBuyProperties* buy = booster.BuyProperties ? &*booster.BuyProperties : nullptr) {
        Clamp(buy->OneBoosterRequiredCoin, 0, MaxPrice, "booster price");
        Clamp(buy->BoosterCountInBatch, 0, MaxCount, "batch size");
        Clamp(buy->BatchRequiredCoin, 0, MaxPrice, "batch price");
    }
    if (booster.GameplayProperties) {
        // These two ranges start at 1, unlike the counts and prices above, so a 0 from the server
        // becomes 1.
        Clamp(booster.GameplayProperties->DiceNumber, 1, 6, "booster die");
        Clamp(booster.GameplayProperties->RequiredDicesToFill, 1, 99, "booster fill");
    }
}

void Bound(Models::PlayerBoostersData& boosters) {
    ForEach(boosters.MenuBoosters, [](Models::MenuBooster& booster) { Bound(booster); });
    ForEach(boosters.UnlockedBoosters, [](Models::UnlockedMenuBoosterData& unlocked) {
        Clamp(unlocked.BoosterID, 0, MaxCatalogueId, "booster id");
        Clamp(unlocked.RemainedAmount, 0, MaxCount, "booster stock");
    });
    // Plain fields of the record, so they are bounded even when both lists are absent.
    Clamp(boosters.RemainedAdCountForToday, 0, MaxCount, "advert count");
    Clamp(boosters.AdIntervalMinutes, 0, MaxAdIntervalMinutes, "advert interval");
}

void Bound(Models::BundleBooster& bundle) {
    Clamp(bundle.BoosterCount, 0, MaxCount, "bundle size");
    ForEach(bundle.BoostersChances,
        [](Models::BundleBoosterChance& chance) { Clamp(chance.BoosterId, 0, MaxCatalogueId, "booster id"); });
}

} // namespace

Models::PlayerDataAfterAuthenticate Bounded(Models::PlayerDataAfterAuthenticate data) {
    Clamp(data.AvatarID, 0, MaxCatalogueId, "avatar id");
    Clamp(data.Coin, 0, MaxCoins, "coin count");
    Clamp(data.Trophy, 0, MaxTrophies, "trophy count");
    return data;
}

Models::CheckInternetConnection Bounded(Models::CheckInternetConnection check) {
    // The lower limit is above zero: a time-out of 0 becomes 100, and 90,000 becomes 60,000.
    Clamp(check.PingTimeoutMilliseconds, MinPingTimeoutMilliseconds, MaxPingTimeoutMilliseconds, "ping time-out");
    return check;
}

Models::PlayerData Bounded(Models::PlayerData data) {
    Clamp(data.Coin, 0, MaxCoins, "coin count");
    Clamp(data.Trophy, 0, MaxTrophies, "trophy count");
    if (data.PlayerBoostersData)
        Bound(*data.PlayerBoostersData);
    if (data.WheelOfFortuneConfig)
        ForEach(data.WheelOfFortuneConfig->WheelOfFortuneRewards, [](Models::WheelOfFortuneReward& reward) {
            // Prizes have the price limit, not the coin limit, so that they can be added to a full
            // balance: 1,000,000,000 plus a thousand prizes of 1,000,000 is 2,000,000,000, still
            // below the 32-bit maximum of 2,147,483,647.
            Clamp(reward.Coin, 0, MaxPrice, "wheel coins");
            if (reward.BundleBooster)
                Bound(*reward.BundleBooster);
        });
    ForEach(data.PlayerProgressionRewards, [](Models::PlayerProgressionReward& step) {
        // Leaves this step alone and goes on with the next; the return ends the lambda, not the
        // walk over the list.
        if (!step.ProgressionReward)
            return;
        Clamp(step.ProgressionReward->RequiredTrophy, 0, MaxTrophies, "trophies of a road step");
        if (Models::ResourceInfo* resources =
                step.ProgressionReward->ResourceInfo ? &*step.ProgressionReward->ResourceInfo : nullptr) {
            Clamp(resources->Coin, 0, MaxPrice, "road coins");
            // Uses the overload for a single booster, declared in the header and defined further
            // down, so road boosters and wheel replies share the same limits.
            if (resources->Booster)
                *resources->Booster = Bounded(*resources->Booster);
        }
    });
    return data;
}

Models::BoosterResourceInfo Bounded(Models::BoosterResourceInfo info) {
    Clamp(info.ID, 0, MaxCatalogueId, "booster id");
    Clamp(info.Count, 0, MaxCount, "booster count");
    return info;
}

Models::ResetBoosterFromAdResponse Bounded(Models::ResetBoosterFromAdResponse reply) {
    Clamp(reply.RemainedAdCountForToday, 0, MaxCount, "advert count");
    return reply;
}

Models::SpinWheelOfFortuneResponse Bounded(Models::SpinWheelOfFortuneResponse reply) {
    // The index is checked against the wheel's own slots where it is used; here it only has to stay countable.
    Clamp(reply.RewardIndex, -1, MaxCount, "wheel slot");
    // Bounded works on a copy, so its result has to be assigned back to the list item.
    ForEach(reply.BoostersInfo, [](Models::BoosterResourceInfo& info) { info = Bounded(info); });
    return reply;
}

} // namespace Quillmere::Account::Bounds
