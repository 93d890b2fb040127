/*
 * Runs one milestone card from drawing to finished claim. The road's Initialize passes in the
 * index, reward and bar fraction, and the card keeps the index and reward for later. A press on
 * the claim button sends the index in a request. The response either credits coins at once or
 * opens the reward popup, then redraws the card and tells the road, which may offer the next
 * claim.
 */
#include "client/menu/progression/ProgressionItem.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/transport/request/RequestSender.h"
#include "client/account/startup/IMenuHeader.h"
#include "client/menu/common/MenuPictures.h"
#include "client/menu/common/MenuShellLinks.h"
#include "client/menu/common/WhileAlive.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "client/menu/progression/RewardPopup.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

namespace Quillmere::Menu {
namespace {

using Services::AnalyticsManager;

} // namespace

// Subscribing here, not in the layout, binds the handler to the `this` of each copy grown from the
// template.
void ProgressionItem::Awake() {
    if (auto* button = views.ClaimButton->GetComponent<Engine::Button>())
        button->OnClick().Subscribe([this] { OnClaimButtonClick(); });
}

void ProgressionItem::Initialize(std::size_t index, const Models::PlayerProgressionReward& r, bool canClaim,
                                 float fillAmount) {
    switch (r.PlayerProgressionRewardStatus) {
    case Models::PlayerProgressionRewardStatus::Claimed:
        SetClaimedUI();
        break;
    case Models::PlayerProgressionRewardStatus::CanClaim:
        // With canClaim false the card shows neither button, lock nor claimed mark: it is
        // claimable, but a lower milestone has to be claimed first.
        SetCanClaimUI(canClaim);
        break;
    case Models::PlayerProgressionRewardStatus::CantClaim:
        views.ClaimedBackground->SetActive(false);
        views.ClaimButton->SetActive(false);
        views.Lock->SetActive(true);
        views.AlreadyClaimed->SetActive(false);
        break;
    }
    // A missing milestone or resource falls back to a default-constructed value, so the reads
    // below need no further checks.
    const Models::ProgressionReward milestone = r.ProgressionReward.value_or(Models::ProgressionReward{});
    views.RequiredTrophyLabel->SetText(std::to_string(milestone.RequiredTrophy));
    views.BarFill->SetFillAmount(fillAmount);

    reward = milestone.ResourceInfo.value_or(Models::ResourceInfo{});
    if (reward.Booster) {
        views.Reward.ShowBooster(MenuPictures::BoosterSprite(reward.Booster->ID, true, true),
                                 MenuPictures::FrameSprite(reward.Booster->ID), std::to_string(reward.Booster->Count));
    } else if (reward.Coin > 0) {
        views.Reward.ShowCoin(reward.Coin);
    }
    index_ = index;
}

void ProgressionItem::SetCanClaimUI(bool canClaim) {
    views.ClaimedBackground->SetActive(false);
    views.ClaimButton->SetActive(canClaim);
    views.Lock->SetActive(false);
    views.AlreadyClaimed->SetActive(false);
}

void ProgressionItem::SetClaimedUI() {
    views.ClaimedBackground->SetActive(true);
    views.ClaimButton->SetActive(false);
    views.Lock->SetActive(false);
    views.AlreadyClaimed->SetActive(true);
}

void ProgressionItem::OnClaimButtonClick() {
    Models::ClaimProgressionRewardRequest request;
    request.RewardIndex = static_cast<std::int32_t>(index_);
    // The card stays as it is until the response arrives. The callback uses this item, which may
    // be gone by then, hence the WhileAlive wrapper.
    Networking::RequestSender::Send(request,
        WhileAlive(*this, [this](const std::shared_ptr<Models::ClaimProgressionRewardResponse>&) { OnClaimed(); }));
}

void ProgressionItem::OnClaimed() {
    AnalyticsManager* analytics = AnalyticsManager::Instance();
    // A reward without coins goes through the popup, which credits the boosters when its own claim
    // button is pressed. The 0 passed as coins keeps its coin entry hidden.
    if (reward.Coin <= 0) {
        std::vector<Models::BoosterResourceInfo> boosters;
        if (reward.Booster)
            boosters.push_back(*reward.Booster);
        if (RewardPopup* popup = RewardPopup::Instance())
            popup->Initialize(0, boosters, nullptr);
        if (analytics)
            analytics->BoosterSource(AnalyticsManager::GAItemTypes::Extra, AnalyticsManager::Items::ProgressionRoad, 1);
    } else {
        // Coins skip the popup. A header is given the new total, not the difference: a balance of
        // 500 and a reward of 100 pass 600. Without a header the same total is stored directly.
        if (Account::IMenuHeader* header = FindOnScreen<Account::IMenuHeader>(nullptr, *this))
            header->UpdateResourcesInHeader(Account::PlayerPreferences::Coin() + reward.Coin,
                                            Account::PlayerPreferences::Trophy());
        else
            Account::PlayerPreferences::SetCoin(Account::PlayerPreferences::Coin() + reward.Coin);
        if (analytics)
            analytics->CoinSource(AnalyticsManager::GAItemTypes::Extra, AnalyticsManager::Items::ProgressionRoad,
                                  reward.Coin);
    }
    SetClaimedUI();
    // The road edits the shared reward list, so the next opening draws this milestone as claimed
    // too.
    if (ProgressionPopup* popup = road ? road : ProgressionPopup::Instance())
        popup->OnRewardClaimed(index_);
}

} // namespace Quillmere::Menu
