/*
 * Runs one spin from the click, over the server's reply, to the reward popup. The click sets
 * isSpinning, which blocks further clicks and closing until either the reply wait times out or the
 * Spin routine has waited out its clip. The reply stops the wait before it starts Spin, or the
 * timeout could release the wheel in the middle of a turn.
 */
#include "client/menu/wheel/WheelOfFortunePopup.h"

#include "client/account/startup/MenuDataBounds.h"
#include "client/transport/request/RequestSender.h"
#include "client/menu/common/WhileAlive.h"
#include "client/menu/progression/RewardPopup.h"
#include "client/menu/wheel/ShopWheelOfFortuneSectionManager.h"
#include "client/menu/wheel/WheelOfFortuneItem.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "client/services/audio/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"

#include <string>

namespace Quillmere::Menu {

using Services::AnalyticsManager;

void WheelOfFortunePopup::Initialize(const std::vector<Models::WheelOfFortuneReward>& value) {
    rewards = value;
    // The shorter list sets the limit: rewards beyond the slots are kept but not drawn, and slots
    // beyond the rewards keep what they showed before.
    for (std::size_t index = 0; index < rewards.size() && index < views.Items.size(); ++index)
        views.Items[index]->Initialize(rewards[index]);
    if (Engine::Node* root = Root())
        root->SetActive(true);
}

void WheelOfFortunePopup::OnSpinButtonClick() {
    if (isSpinning)
        return;
    isSpinning = true;
    StopRoutine(replyWait);
    replyWait = StartRoutine(WaitForSpinReply());
    Networking::RequestSender::Send(Models::SpinWheelOfFortuneRequest{},
        WhileAlive(*this, [this](const std::shared_ptr<Models::SpinWheelOfFortuneResponse>& res) {
            StopRoutine(replyWait);
            // A reply can outlast its wait and arrive after the player has spun again, so an
            // earlier Spin routine is stopped before the new one takes its handle.
            StopRoutine(spin);
            spin = StartRoutine(Spin(std::make_shared<Models::SpinWheelOfFortuneResponse>(Account::Bounds::Bounded(*res))));
            // The countdown restarts as soon as the reply is in, while the clip still plays, so
            // the section no longer offers the spin just used.
            ShopWheelOfFortuneSectionManager* section =
                views.Section ? views.Section.Get() : ShopWheelOfFortuneSectionManager::Instance();
            if (section)
                section->UpdateNextSpinTime(res->NextSpinDateTimeString.value_or(""));
        }));
}

Engine::Routine WheelOfFortunePopup::WaitForSpinReply() {
    co_await Engine::WaitSeconds(SpinReplyTimeoutSeconds);
    Log::Warning("No reply to the wheel's spin; the wheel can be closed again");
    isSpinning = false;
}

// The shared pointer is taken by value, so the routine's own frame keeps the reply alive across
// the wait.
Engine::Routine WheelOfFortunePopup::Spin(std::shared_ptr<Models::SpinWheelOfFortuneResponse> res) {
    const int index = res->RewardIndex;
    views.SpinAnimation->SetEnabled(true);
    views.SpinAnimation->Play(std::to_string(index + 1));
    if (auto* audio = Services::AudioManager::Instance())
        audio->PlayWheel();
    co_await Engine::WaitSeconds(SpinSeconds);
    // Must be cleared before the reward popup opens, as its callback goes through
    // OnBackButtonClick, which refuses to close while the flag is set.
    isSpinning = false;

    // The index comes from the server and is checked before use: with 8 rewards, index 8 is logged
    // and pays 0 coins. Boosters are read from the reply itself, so they are shown even then.
    const bool known = index >= 0 && index < static_cast<int>(rewards.size());
    if (!known)
        Log::Error("The spin names slot " + std::to_string(index) + " of " + std::to_string(rewards.size()));
    const std::int32_t coin = known ? rewards[static_cast<std::size_t>(index)].Coin : 0;
    const std::vector<Models::BoosterResourceInfo> boosters =
        res->BoostersInfo.value_or(std::vector<Models::BoosterResourceInfo>{});
    RewardPopup* reward = views.Reward ? views.Reward.Get() : RewardPopup::Instance();
    if (reward)
        reward->Initialize(coin, boosters, WhileAlive(*this, [this] { OnBackButtonClick(); }));
    views.SpinAnimation->SetEnabled(false);
    if (auto* analytics = AnalyticsManager::Instance()) {
        analytics->CoinSource(AnalyticsManager::GAItemTypes::Extra, AnalyticsManager::Items::WheelOfFortune, coin);
        // Reports how many booster entries the reply holds, not the sum of their amounts.
        analytics->BoosterSource(AnalyticsManager::GAItemTypes::Extra, AnalyticsManager::Items::WheelOfFortune,
                                 static_cast<std::int32_t>(boosters.size()));
    }
}

void WheelOfFortunePopup::OnBackButtonClick() {
    if (isSpinning)
        return;
    Popup::OnBackButtonClick();
}

} // namespace Quillmere::Menu
