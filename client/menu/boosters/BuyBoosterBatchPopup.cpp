/*
 * Shows one card's batch offer and sends its purchase. Initialize remembers the card and fills the
 * labels from its catalogue entry; the buy button reads that entry again and hands price, count
 * and a closing callback to BoosterPurchase.
 */
#include "client/menu/boosters/BuyBoosterBatchPopup.h"

#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoosterPurchase.h"
#include "client/menu/common/MenuPictures.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Quillmere::Menu {

void BuyBoosterBatchPopup::Initialize(Booster* card) {
    // Remembered before the check, so a card without an entry also replaces the previous one, and
    // the buy button then does nothing.
    booster = card;
    const Models::MenuBooster* entry = card ? card->MenuBooster() : nullptr;
    if (!entry)
        return;
    const Models::BoosterBuyProperties buy = entry->BuyProperties.value_or(Models::BoosterBuyProperties{});
    views.Picture.Show(MenuPictures::BoosterSprite(entry->Id, true, true), MenuPictures::FrameSprite(entry->Rarity));
    views.AmountLabel->SetText("x" + std::to_string(buy.BoosterCountInBatch));
    views.PriceLabel->SetText(std::to_string(buy.BatchRequiredCoin));
    if (Engine::Node* root = Root())
        root->SetActive(true);
}

void BuyBoosterBatchPopup::OnBuyButtonClick() {
    const Models::MenuBooster* entry = booster ? booster->MenuBooster() : nullptr;
    if (!entry)
        return;
    // Read by the same rule as in Initialize, so price and count match the labels while the entry
    // is unchanged.
    const Models::BoosterBuyProperties buy = entry->BuyProperties.value_or(Models::BoosterBuyProperties{});
    Models::BuyBoosterBatchRequest request;
    request.BoosterID = entry->Id;
    BoosterPurchase purchase{booster, manager, buy.BatchRequiredCoin, buy.BoosterCountInBatch,
                             Services::AnalyticsManager::Items::BoosterPack, [this] { Popup::OnBackButtonClick(); }};
    purchase.Send(*this, request);
}

} // namespace Quillmere::Menu
