/*
 * Checks the balance before a booster purchase and applies the outcome once the server has
 * replied.
 */
#include "client/menu/boosters/BoosterPurchase.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/services/popups/DialogPopupManager.h"

namespace Quillmere::Menu {

// A price equal to the balance passes and leaves 0.
bool BoosterPurchase::Affordable() const {
    return Account::PlayerPreferences::Coin() >= Price;
}

void BoosterPurchase::Refused() const { Services::DialogPopupManager::ShowServerError(); }

void BoosterPurchase::Completed() const {
    // The balance is read again at reply time, so changes made while waiting are kept: 500 now and
    // a price of 120 store 380.
    Account::PlayerPreferences::SetCoin(Account::PlayerPreferences::Coin() - Price);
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
