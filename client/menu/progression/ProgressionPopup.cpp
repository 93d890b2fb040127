/*
 * Keeps the player's milestone list and draws it as a column of reusable cards. The list is
 * static, so it can be stored and read by the lobby before any road exists. Opening the road walks
 * the list in order, growing cards as needed and passing each one its bar fraction and whether it
 * may offer its claim. A finished claim comes back through OnRewardClaimed, which updates the list
 * and moves the claim button on without a full redraw.
 */
#include "client/menu/progression/ProgressionPopup.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/menu/common/MenuShellLinks.h"
#include "client/menu/progression/LobbyManager.h"
#include "client/menu/progression/ProgressionItem.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/ui/ScrollView.h"

#include <string>

namespace Quillmere::Menu {

void ProgressionPopup::Awake() {
    Slot::Register(this);
}

void ProgressionPopup::OnDestroy() {
    Slot::Clear(this);
    Popup::OnDestroy();
}

void ProgressionPopup::Initialize(const std::vector<Models::PlayerProgressionReward>& rewards) {
    StoreProgressionRewards(rewards);
}

void ProgressionPopup::StoreProgressionRewards(const std::vector<Models::PlayerProgressionReward>& rewards) {
    ProgressionRewards = rewards;
    // The lobby draws its summary from ProgressionRewards, so the list must be assigned before
    // this call.
    if (LobbyManager* lobby = LobbyManager::Instance())
        lobby->Initialize();
}

float ProgressionPopup::FillFraction(int trophies, int previous, int required) {
    // NOTE: equal consecutive thresholds leave no segment to fill: it shows full once reached.
    if (required == previous)
        return trophies >= required ? 1.0f : 0.0f;
    // Not clamped here. With 150 trophies and milestones at 100, 200 and 300, the results are 1.5,
    // 0.5 and -0.5.
    return static_cast<float>(trophies - previous) / static_cast<float>(required - previous);
}

void ProgressionPopup::Initialize() {
    const int trophies = Account::PlayerPreferences::Trophy();
    int previous = 0;
    // Stays true up to and including the first CanClaim milestone, so just that one gets an active
    // claim button.
    bool canClaim = true;
    for (std::size_t i = 0; i < ProgressionRewards.size(); ++i) {
        // Cards survive between openings; new ones are cloned only when the list has outgrown
        // them.
        if (i >= progressionItems.size()) {
            Engine::Node* node = Engine::Node::Instantiate(*views.ItemTemplate, views.ListContainer);
            node->SetName("Milestone" + std::to_string(i));
            node->SetActive(true);
            auto* item = node->GetComponent<ProgressionItem>();
            item->SetRoad(this);
            progressionItems.push_back(item);
        }
        const Models::PlayerProgressionReward& reward = ProgressionRewards[i];
        // An entry without milestone data reuses the previous threshold, giving a segment of zero
        // length that leaves the next card's fraction unaffected.
        const int required = reward.ProgressionReward ? reward.ProgressionReward->RequiredTrophy : previous;
        progressionItems[i]->Initialize(i, reward, canClaim, FillFraction(trophies, previous, required));
        previous = required;
        if (reward.PlayerProgressionRewardStatus == Models::PlayerProgressionRewardStatus::CanClaim)
            canClaim = false;
    }
    // A shorter list than last time leaves surplus cards, which are hidden. The loop after it
    // shows again those that an earlier, shorter list had hidden.
    for (std::size_t i = ProgressionRewards.size(); i < progressionItems.size(); ++i)
        progressionItems[i]->GetNode()->SetActive(false);
    for (std::size_t i = 0; i < ProgressionRewards.size() && i < progressionItems.size(); ++i)
        progressionItems[i]->GetNode()->SetActive(true);

    if (IHeaderAvatar* header = FindOnScreen(views.HeaderAvatar, *this))
        header->DisableAvatar();
    if (Engine::Node* root = Root())
        root->SetActive(true);
    // Each opening starts from position 0, whatever the player scrolled to before.
    views.List->SetVerticalNormalizedPosition(0);
}

void ProgressionPopup::OnRewardClaimed(std::size_t index) {
    if (index >= ProgressionRewards.size())
        return;
    ProgressionRewards[index].PlayerProgressionRewardStatus = Models::PlayerProgressionRewardStatus::Claimed;
    const std::size_t next = index + 1;
    // The second bound matters if the list has grown since the cards were last drawn.
    if (next < ProgressionRewards.size() && next < progressionItems.size() &&
        ProgressionRewards[next].PlayerProgressionRewardStatus == Models::PlayerProgressionRewardStatus::CanClaim)
        progressionItems[next]->SetCanClaimUI(true);
}

void ProgressionPopup::OnBackButtonClick() {
    DisablePopup();
    if (IHeaderAvatar* header = FindOnScreen(views.HeaderAvatar, *this))
        header->EnableAvatar();
}

} // namespace Quillmere::Menu
