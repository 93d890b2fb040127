/*
 * Builds the fixed game content, such as boosters, prize wheel, trophy road, avatars and starting
 * holdings, and answers lookups on it. Compact booster rows are turned into message models first,
 * because the wheel's random bundles are then filled by asking the catalogue itself which boosters
 * fit. Switched-off entries stay in the lists, so being listed does not mean being available.
 */
#include "server/Catalogue.h"

#include <algorithm>

namespace Quillmere::Server {
namespace {

using Models::BoosterType;
using Models::BundleBoosterType;
using Models::Rarity;

// The table below fills these fields by position. Several neighbours are plain ints, so swapping
// two of them would mix up values without a compile error.
struct BoosterRow {
    int Id;
    bool Active;
    BoosterType Type;
    Rarity Class;
    int RequiredTrophy;  // 0: no trophy lock
    int Price;
    int BatchCount;      // 0: no batch
    // Lower than BatchCount times Price in the rows that have a batch: 400 against 5 times 100 for
    // booster 1.
    int BatchPrice;
    bool Free;
    bool Advert;
    int DiceNumber;
    // Follows the rarity in the table: 4 for common, 5 for gold, 6 for legendary.
    int DicesToFill;
};

// One booster per type, all three rarities; two boosters need no trophies (the starting pair), the rest
// unlock along the road; booster 8 is switched off. Booster N has the type whose value is N - 1, the order the
// client's pictures, texts and in-match templates follow (booster 1 is the dice lock).
constexpr BoosterRow BoosterRows[] = {
    {1, true, BoosterType::LockBooster, Rarity::Common, 0, 100, 5, 400, true, true, 2, 4},
    {2, true, BoosterType::NukeForceBooster, Rarity::Common, 0, 100, 0, 0, true, false, 5, 4},
    {3, true, BoosterType::AttackBooster, Rarity::Common, 50, 150, 5, 600, false, true, 3, 4},
    {4, true, BoosterType::EpicBooster, Rarity::Gold, 150, 300, 3, 800, false, true, 6, 5},
    {5, true, BoosterType::ShieldBooster, Rarity::Gold, 300, 350, 0, 0, true, false, 1, 5},
    {6, true, BoosterType::NukePlusBooster, Rarity::Gold, 500, 400, 3, 1000, false, true, 4, 5},
    {7, true, BoosterType::BombPlusBooster, Rarity::Legendary, 800, 700, 0, 0, false, false, 6, 6},
    {8, false, BoosterType::MineBooster, Rarity::Legendary, 1200, 1000, 3, 2500, false, true, 6, 6},
};

Models::MenuBooster MakeBooster(const BoosterRow& row) {
    Models::MenuBooster booster;
    booster.Id = row.Id;
    booster.IsActive = row.Active;
    booster.Type = row.Type;
    booster.Rarity = row.Class;
    // The lock flag is derived from the number: booster 3 with 50 has a lock, booster 1 with 0 has
    // none. The batch flag in the next statement comes from BatchCount in the same way.
    booster.UnlockProperties = Models::BoosterUnlockProperties{row.RequiredTrophy > 0, row.RequiredTrophy};
    booster.BuyProperties = Models::BoosterBuyProperties{row.Price, row.BatchCount > 0, row.BatchCount, row.BatchPrice};
    booster.GetForFreeProperties = Models::BoosterGetForFreeProperties{row.Free};
    booster.GetFromAdProperties = Models::BoosterGetFromAdProperties{row.Advert};
    booster.GameplayProperties = Models::BoosterGameplayProperties{row.DiceNumber, row.DicesToFill};
    return booster;
}

bool RarityFits(BundleBoosterType type, Rarity rarity) {
    switch (type) {
    // Rarity does not decide for this type; BundleCandidates goes by the listed ids and returns
    // before it would ask here.
    case BundleBoosterType::Specific: return false;
    case BundleBoosterType::RandomCommon: return rarity == Rarity::Common;
    case BundleBoosterType::RandomGold: return rarity == Rarity::Gold;
    case BundleBoosterType::RandomLegendary: return rarity == Rarity::Legendary;
    case BundleBoosterType::RandomCommonGold: return rarity == Rarity::Common || rarity == Rarity::Gold;
    case BundleBoosterType::RandomCommonLegendary: return rarity == Rarity::Common || rarity == Rarity::Legendary;
    case BundleBoosterType::RandomGoldLegendary: return rarity == Rarity::Gold || rarity == Rarity::Legendary;
    case BundleBoosterType::Random: return true;
    }
    return false;
}

Models::WheelOfFortuneReward Coins(int coins) {
    Models::WheelOfFortuneReward reward;
    reward.Coin = coins;
    return reward;
}

Models::ResourceInfo RoadCoins(int coins) {
    Models::ResourceInfo reward;
    reward.Coin = coins;
    return reward;
}

Models::ResourceInfo RoadBooster(int boosterId, int count) {
    Models::ResourceInfo reward;
    reward.Booster = Models::BoosterResourceInfo{boosterId, count};
    return reward;
}

} // namespace

Catalogue Catalogue::Default() {
    Catalogue catalogue;
    for (const BoosterRow& row : BoosterRows)
        catalogue.Boosters.push_back(MakeBooster(row));

    // Reads the catalogue by reference, so the boosters must already be in place when it is
    // called; before that a random bundle would get an empty list.
    const auto bundle = [&catalogue](BundleBoosterType type, int count, std::vector<int> specific = {}) {
        Models::BundleBooster result;
        result.BoosterCount = count;
        result.BundleBoosterType = type;
        std::vector<Models::BundleBoosterChance> chances;
        for (int id : specific)
            chances.push_back(Models::BundleBoosterChance{id});
        result.BoostersChances = std::move(chances);
        // Random types list what they can yield: RandomCommon gives 1, 2, 3, and RandomLegendary
        // just 7, as booster 8 is inactive. Specific is left out because its ids are already in
        // the list and would appear twice.
        if (type != BundleBoosterType::Specific) {
            for (int id : catalogue.BundleCandidates(result))
                result.BoostersChances->push_back(Models::BundleBoosterChance{id});
        }
        Models::WheelOfFortuneReward reward;
        reward.BundleBooster = std::move(result);
        return reward;
    };
    // The second numbers add up to 100: 55 for coins and 45 for bundles.
    catalogue.Wheel = {
        {Coins(50), 25},
        {bundle(BundleBoosterType::Specific, 2, {1}), 15},
        {Coins(100), 20},
        {bundle(BundleBoosterType::RandomCommon, 2), 15},
        {Coins(200), 10},
        {bundle(BundleBoosterType::RandomGold, 1), 8},
        {bundle(BundleBoosterType::RandomCommonGold, 3), 5},
        {bundle(BundleBoosterType::RandomLegendary, 1), 2},
    };

    // Milestones rise, and a booster is given no earlier than its own trophy requirement: booster
    // 3 (50) at 50, booster 4 (150) at 300.
    catalogue.Road = {
        {25, RoadCoins(50)},     {50, RoadBooster(3, 1)},   {100, RoadCoins(100)},  {150, RoadBooster(1, 3)},
        {200, RoadCoins(150)},   {300, RoadBooster(4, 1)},  {400, RoadCoins(200)},  {500, RoadBooster(5, 2)},
        {650, RoadCoins(300)},   {800, RoadBooster(6, 1)},  {1000, RoadCoins(500)}, {1200, RoadBooster(7, 1)},
        {1500, RoadCoins(1000)},
    };

    // Ids run from 0 to 11; 10 and 11 are inactive, so IsAvatarActive answers false for them as it
    // does for unknown ids.
    for (int id = 0; id < 12; ++id)
        catalogue.Avatars.push_back(AvatarEntry{id, id < 10});

    catalogue.AdNetworkOrder = {Models::AdNetwork::Tapsell, Models::AdNetwork::Adivery, Models::AdNetwork::Admob};

    catalogue.VersionMessages.ForceUpdateMessageEn =
        "This version of Quillmere is no longer supported. Please update the game to keep playing.";
    catalogue.VersionMessages.ForceUpdateMessageFa =
        "این نسخه از کوییلمیر دیگر پشتیبانی نمی‌شود. برای ادامه‌ی بازی، لطفاً بازی را به‌روزرسانی کنید.";
    catalogue.VersionMessages.RecommendedUpdateMessageEn =
        "A new version of Quillmere is available. Update now for the latest improvements.";
    catalogue.VersionMessages.RecommendedUpdateMessageFa =
        "نسخه‌ی تازه‌ی کوییلمیر منتشر شده است. برای بهره‌مندی از آخرین بهبودها، همین حالا به‌روزرسانی کنید.";

    catalogue.BotNames = {"Rostam", "Sohrab", "Tahmineh", "Gordafarid", "Kaveh", "Manijeh",
                          "Arash", "Shirin", "Farhad", "Rudabeh", "Bijan", "Esfandiar"};

    catalogue.StartingCoins = 500;
    catalogue.StartingAvatar = 0;
    catalogue.StartingBoosters = {{1, 3}, {2, 2}};
    return catalogue;
}

// Inactive boosters are found too, so a caller that cares must check IsActive. The pointer refers
// into Boosters and is no longer valid once that list reallocates; it is null for an unknown id.
const Models::MenuBooster* Catalogue::FindBooster(int boosterId) const {
    auto found = std::find_if(Boosters.begin(), Boosters.end(),
                              [boosterId](const Models::MenuBooster& booster) { return booster.Id == boosterId; });
    return found == Boosters.end() ? nullptr : &*found;
}

bool Catalogue::IsAvatarActive(int avatarId) const {
    return std::any_of(Avatars.begin(), Avatars.end(),
                       [avatarId](const AvatarEntry& avatar) { return avatar.Id == avatarId && avatar.Active; });
}

// The result may be empty, so check before picking from it. Specific keeps the bundle's own order
// and repeats; the other types follow the catalogue's order and ignore the bundle's list.
std::vector<int> Catalogue::BundleCandidates(const Models::BundleBooster& bundle) const {
    std::vector<int> candidates;
    if (bundle.BundleBoosterType == BundleBoosterType::Specific) {
        // A missing list counts as an empty one, and ids that are unknown or switched off are
        // dropped.
        for (const Models::BundleBoosterChance& chance : bundle.BoostersChances.value_or(std::vector<Models::BundleBoosterChance>{}))
            if (const Models::MenuBooster* booster = FindBooster(chance.BoosterId); booster && booster->IsActive)
                candidates.push_back(chance.BoosterId);
        return candidates;
    }
    for (const Models::MenuBooster& booster : Boosters)
        if (booster.IsActive && RarityFits(bundle.BundleBoosterType, booster.Rarity))
            candidates.push_back(booster.Id);
    return candidates;
}

} // namespace Quillmere::Server
