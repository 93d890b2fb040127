#include "client/menu/boosters/BoosterPurchase.h"

#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/support/Preferences.h"

namespace Quillmere::Menu {

bool BoosterPurchase::Affordable() const {
    return Engine::Preferences::Shared().GetInt(BoostersMenuManager::CoinKey) >= Price;
}

void BoosterPurchase::Refused() const { Services::DialogPopupManager::ShowServerError(); }

void BoosterPurchase::Completed() const {
    Engine::Preferences& preferences = Engine::Preferences::Shared();
    preferences.SetInt(BoostersMenuManager::CoinKey, preferences.GetInt(BoostersMenuManager::CoinKey) - Price);
    if (Manager)
        Manager->UpdateCoinAmountInHeader();
    if (Card)
        Card->AfterGetBoosterSuccessfully(Count);
    if (auto* analytics = Services::AnalyticsManager::Instance())
        analytics->CoinSink(Services::AnalyticsManager::GAItemTypes::BoosterMenu, Item, Price);
    if (Then)
        Then();
}

} // namespace Quillmere::Menu
