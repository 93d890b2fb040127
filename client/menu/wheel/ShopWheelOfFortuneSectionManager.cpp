/*
 * Keeps the countdown and the ready flag in step with the stored config. A restart clears the
 * flag, and the timer's end callback sets it again, which lets the shop button open the wheel. The
 * views must be set before any of this runs, as they are used without a check.
 */
#include "client/menu/wheel/ShopWheelOfFortuneSectionManager.h"

#include "client/account/time/ServerTimeManager.h"
#include "client/account/time/Timer.h"
#include "client/menu/common/WhileAlive.h"
#include "client/menu/wheel/WheelOfFortunePopup.h"
#include "client/services/localization/Localize.h"
#include "client/services/notifications/LocalNotificationManager.h"
#include "engine/support/Log.h"

namespace Quillmere::Menu {

void ShopWheelOfFortuneSectionManager::Awake() {
    Slot::Register(this);
}

void ShopWheelOfFortuneSectionManager::OnDestroy() {
    Slot::Clear(this);
}

void ShopWheelOfFortuneSectionManager::Initialize(const Models::PlayerWheelOfFortuneConfig& config) {
    SetWheelOfFortuneConfig(config);
    InitializeTimer();
}

// Only stores the config: the countdown and the ready flag keep their old state until
// InitializeTimer runs.
void ShopWheelOfFortuneSectionManager::SetWheelOfFortuneConfig(const Models::PlayerWheelOfFortuneConfig& config) {
    wheelOfFortuneConfig = config;
}

void ShopWheelOfFortuneSectionManager::InitializeTimer() {
    // Cleared ahead of the early return, so a config without a time also withdraws a spin that was
    // on offer.
    isSpinReady = false;
    // NOTE: without a next-spin time the server offers no spin; the placeholder date must not read as "ready".
    if (!wheelOfFortuneConfig.NextSpinDateTimeString || wheelOfFortuneConfig.NextSpinDateTimeString->empty()) {
        Log::Warning("The wheel of fortune has no next spin time; no spin is offered");
        views.Timer->StopTimer();
        return;
    }
    const Engine::DateTime end =
        Account::ServerTimeManager::SyncTimeWithServer(wheelOfFortuneConfig.NextSpinDateTimeString.value_or(""));
    views.Timer->Initialize(end, WhileAlive(*this, [this] { OnSpinReady(); }), TimerKey);
    // A reminder is set only for a time still ahead; a spin that is already due needs none.
    if (Engine::Clock::LocalNow() < end)
        if (auto* notifications = Services::LocalNotificationManager::Instance())
            notifications->SetWheelOfFortuneNotif(end);
}

void ShopWheelOfFortuneSectionManager::OnSpinReady() {
    views.TimerLocalize->SetKey(AvailableKey);
    isSpinReady = true;
}

// An empty string is allowed and means no next spin; the rewards stay as they were.
void ShopWheelOfFortuneSectionManager::UpdateNextSpinTime(const std::string& nextSpinDateTimeString) {
    wheelOfFortuneConfig.NextSpinDateTimeString = nextSpinDateTimeString;
    InitializeTimer();
}

void ShopWheelOfFortuneSectionManager::OnWheelOfFurtuneButtonInShopClick() {
    if (!isSpinReady)
        return;
    views.Popup->Initialize(
        wheelOfFortuneConfig.WheelOfFortuneRewards.value_or(std::vector<Models::WheelOfFortuneReward>{}));
}

} // namespace Quillmere::Menu
