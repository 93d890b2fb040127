/*
 * Turns one wheel reward into the picture and text of its slot, choosing between coins, a general
 * booster bundle and a bundle for one specific booster.
 */
#include "client/menu/wheel/WheelOfFortuneItem.h"

#include "client/menu/common/MenuPictures.h"

#include <string>

namespace Quillmere::Menu {

void WheelOfFortuneItem::Initialize(const Models::WheelOfFortuneReward& reward) {
    // Coins take precedence: a reward with both coins and a bundle shows just the coins.
    if (reward.Coin > 0) {
        views.ShowCoin(reward.Coin);
        return;
    }
    const Models::BundleBooster bundle = reward.BundleBooster.value_or(Models::BundleBooster{});
    // The count is text such as "3x" for three boosters; a reward without a bundle uses the count
    // of a default-made one.
    const std::string count = std::to_string(bundle.BoosterCount) + "x";
    if (bundle.BundleBoosterType != Models::BundleBoosterType::Specific) {
        // Such a bundle is not tied to one booster, so it gets the common frame.
        views.ShowBooster(MenuPictures::BundleSprite(bundle.BundleBoosterType), MenuPictures::FrameSprite(Models::Rarity::Common),
                          count);
        return;
    }
    // A specific bundle names its booster first among its chances; a bundle without one shows no picture.
    const bool named = bundle.BoostersChances && !bundle.BoostersChances->empty();
    const std::int32_t boosterID = named ? bundle.BoostersChances->front().BoosterId : 0;
    views.ShowBooster(named ? MenuPictures::BoosterSprite(boosterID, true, true) : nullptr,
                      named ? MenuPictures::FrameSprite(boosterID) : nullptr, count);
}

} // namespace Quillmere::Menu
