/*
 * Sums up the player's place on the trophy road and passes the lobby's buttons on to the road, the
 * booster collection and the tutorial. Initialize picks the milestone to aim at and shows its
 * progress and prize. It reads the shared reward list and the stored trophy count, so it has to
 * run after both are loaded and again when they change.
 */
#include "client/menu/progression/LobbyManager.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/common/MenuPictures.h"
#include "client/menu/common/MenuShellLinks.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Quillmere::Menu {

void LobbyManager::Awake() {
    Slot::Register(this);
}

void LobbyManager::OnDestroy() {
    Slot::Clear(this);
}

void LobbyManager::Start() {
    if (ISettings* settings = FindOnScreen(views.Settings, *this))
        settings->Initialize();
}

void LobbyManager::Initialize() {
    // Cleared first, since the loop below only ever turns it on.
    views.ClaimBadge->SetActive(false);
    const std::vector<Models::PlayerProgressionReward>& rewards = ProgressionPopup::ProgressionRewards;
    // NOTE: a road without milestones has nothing to aim at; the summary stays as laid out.
    if (rewards.empty())
        return;
    const int n = static_cast<int>(rewards.size());
    const int trophies = Account::PlayerPreferences::Trophy();
    auto required = [&rewards](int i) {
        const auto& milestone = rewards[static_cast<std::size_t>(i)].ProgressionReward;
        // A milestone without data counts as requiring 0 trophies, so it is never chosen as one
        // still to be reached.
        return milestone ? milestone->RequiredTrophy : 0;
    };
    int target = n - 1;
    for (int i = 0; i < n; ++i) {
        const auto status = rewards[static_cast<std::size_t>(i)].PlayerProgressionRewardStatus;
        // The last index doubles as "none found yet", so the first unreached milestone wins. With
        // 150 trophies and goals of 100, 200 and 300, index 1 is taken and index 2 no longer
        // matches. When none qualifies, the last milestone stays the target.
        if (trophies < required(i) && status == Models::PlayerProgressionRewardStatus::CantClaim && target == n - 1)
            target = i;
        if (trophies >= required(i) && status == Models::PlayerProgressionRewardStatus::CanClaim)
            views.ClaimBadge->SetActive(true);
    }

    const int goal = required(target);
    views.ProgressLabel->SetText(std::to_string(trophies) + "/" + std::to_string(goal));
    // In that example the bar fills to 150 / 200 = 0.75. A goal of 0 gives a full bar instead of a
    // division by zero.
    const float fraction = goal > 0 ? static_cast<float>(trophies) / static_cast<float>(goal) : 1.0f;
    Engine::Tween::Fill(*views.ProgressFill, fraction, FillSeconds);

    const auto& milestone = rewards[static_cast<std::size_t>(target)].ProgressionReward;
    const Models::ResourceInfo prize =
        milestone && milestone->ResourceInfo ? *milestone->ResourceInfo : Models::ResourceInfo{};
    // Coins come before a booster: 50 coins show "50", no coins and three boosters show "3", and
    // neither shows "0".
    const std::string prizeText = std::to_string(prize.Coin > 0 ? prize.Coin : (prize.Booster ? prize.Booster->Count : 0));
    views.PrizeLabel->SetText(prizeText);
    views.SecondPrizeLabel->SetText(prizeText);
    if (prize.Coin <= 0) {
        views.CoinPrize->SetActive(false);
        views.BoosterPrizeView->SetActive(true);
        if (prize.Booster)
            views.BoosterPrizePicture->SetSprite(MenuPictures::BoosterSprite(prize.Booster->ID, true, true));
    } else {
        views.CoinPrize->SetActive(true);
        views.BoosterPrizeView->SetActive(false);
    }
}

void LobbyManager::OnTutorialBtn() {
    if (ITutorial* tutorial = FindOnScreen(views.Tutorial, *this))
        tutorial->Show(false, 0);
}

void LobbyManager::OnPlayBtn() {
    // The linked menu is preferred and the registered instance is the fallback; with neither, the
    // tap does nothing. OnRoadBtn works the same way.
    if (BoostersMenuManager* boosters = views.Boosters ? views.Boosters.Get() : BoostersMenuManager::Instance())
        boosters->Open();
}

void LobbyManager::OnRoadBtn() {
    if (ProgressionPopup* road = views.Road ? views.Road.Get() : ProgressionPopup::Instance())
        road->Initialize();
}

} // namespace Quillmere::Menu
