/*
 * Fills one reward entry with either a coin amount or a booster, and hides the entry when the
 * amount is zero or negative, so the popup can pass in a reward without coins unchecked.
 */
#include "client/menu/progression/RewardPopupItem.h"

#include "client/menu/common/MenuPictures.h"
#include "engine/scene/Node.h"

#include <string>

namespace Quillmere::Menu {

void RewardPopupItem::Initialize(std::int32_t coin) {
    views.Root->SetActive(coin > 0);
    views.ShowCoin(coin);
}

void RewardPopupItem::Initialize(const Models::BoosterResourceInfo& info) {
    views.Root->SetActive(info.Count > 0);
    views.ShowBooster(MenuPictures::BoosterSprite(info.ID, true, true), MenuPictures::FrameSprite(info.ID),
                      std::to_string(info.Count) + "x");
}

void RewardPopupItem::Hide() {
    views.Root->SetActive(false);
}

bool RewardPopupItem::IsShown() const {
    return views.Root->ActiveSelf();
}

} // namespace Quillmere::Menu
