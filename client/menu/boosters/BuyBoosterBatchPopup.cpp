#include "client/menu/boosters/BuyBoosterBatchPopup.h"

#include "client/account/auth/RequestSender.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/common/MenuPictures.h"
#include "client/menu/common/WhileAlive.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

namespace Quillmere::Menu {

void BuyBoosterBatchPopup::Initialize(Booster* card) {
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
    const Models::BoosterBuyProperties buy = entry->BuyProperties.value_or(Models::BoosterBuyProperties{});
    if (Engine::Preferences::Shared().GetInt(BoostersMenuManager::CoinKey) < buy.BatchRequiredCoin)
        return;
    Models::BuyBoosterBatchRequest request;
    request.BoosterID = entry->Id;
    Account::RequestSender::Send<Models::BuyBoosterBatchResponse>(request,
        WhileAlive(*this, [this, buy](const std::shared_ptr<Models::BuyBoosterBatchResponse>& res) {
            if (res->Result != Models::BuyBoosterBatchResponseResult::OK) {
                Services::DialogPopupManager::ShowServerError();
                return;
            }
            Engine::Preferences& preferences = Engine::Preferences::Shared();
            preferences.SetInt(BoostersMenuManager::CoinKey,
                               preferences.GetInt(BoostersMenuManager::CoinKey) - buy.BatchRequiredCoin);
            if (manager)
                manager->UpdateCoinAmountInHeader();
            if (booster)
                booster->AfterGetBoosterSuccessfully(buy.BoosterCountInBatch);
            if (auto* analytics = Services::AnalyticsManager::Instance())
                analytics->CoinSink(Services::AnalyticsManager::GAItemTypes::BoosterMenu,
                                    Services::AnalyticsManager::Items::BoosterPack, buy.BatchRequiredCoin);
            Popup::OnBackButtonClick();
        }));
}

} // namespace Quillmere::Menu
