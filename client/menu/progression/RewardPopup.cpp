/*
 * Shows a won reward and holds back its credit until the player presses claim. Initialize fills
 * the entries, opens the window and stores an action that captures the reward; OnClaimButtonClick
 * takes that action out, runs it and closes the window. The action credits coins and boosters
 * first and runs the caller's follow-up last. One weak handle tracks the current popup, set by
 * Awake or by a search of the screen.
 */
#include "client/menu/progression/RewardPopup.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/account/startup/IMenuHeader.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/common/MenuShellLinks.h"
#include "client/menu/progression/RewardPopupItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

#include <string>
#include <utility>

namespace Quillmere::Menu {
namespace {

// Held weakly: a popup found on the screen while hidden may never have woken, and then no OnDestroy clears it.
Engine::Handle<RewardPopup>& Stored() {
    static Engine::Handle<RewardPopup> stored;
    return stored;
}

Engine::Handle<RewardPopup> HandleOf(RewardPopup* popup) {
    return popup ? Engine::Handle<RewardPopup>(popup, popup->GetHandle().Life()) : Engine::Handle<RewardPopup>();
}

} // namespace

RewardPopup* RewardPopup::Instance() {
    // Searches only while the handle is empty or its popup is gone. The result is null if there is
    // no world or the screen holds no such popup.
    if (!Stored())
        if (Engine::World* world = Engine::World::Current())
            Stored() = HandleOf(world->ScreenRoot().GetComponentInChildren<RewardPopup>(true));
    return Stored().Get();
}

void RewardPopup::Awake() {
    Stored() = HandleOf(this);
}

void RewardPopup::OnDestroy() {
    // A newer popup may already have taken the handle, and its entry must survive this one's
    // destruction.
    if (Stored().Get() == this)
        Stored().Reset();
    Popup::OnDestroy();
}

// Grows the entries up to the index, so asking for item 2 of an empty list creates items 0, 1 and
// 2.
RewardPopupItem* RewardPopup::Item(std::size_t index) {
    while (items.size() <= index) {
        Engine::Node* node = Engine::Node::Instantiate(*views.ItemTemplate, views.ItemContainer);
        node->SetName("Item" + std::to_string(items.size()));
        items.push_back(node->GetComponent<RewardPopupItem>());
    }
    return items[index];
}

void RewardPopup::Initialize(std::int32_t coin, const std::vector<Models::BoosterResourceInfo>& boosterRewards,
                             Action after) {
    // Clears what the last reward left: after three boosters, a reward with one would otherwise
    // still show the other two.
    for (RewardPopupItem* item : items)
        item->Hide();
    if (RewardPopupItem* item = Item(0))
        item->Initialize(coin);
    for (std::size_t k = 0; k < boosterRewards.size(); ++k)
        if (RewardPopupItem* item = Item(k + 1))
            item->Initialize(boosterRewards[k]);
    if (Engine::Node* root = Root())
        root->SetActive(true);

    Engine::Handle<Engine::Component> self = GetHandle();
    // The reward and follow-up are captured by value because the action runs after this call has
    // returned. The balance is read at the press, so coins gained while the window was open are
    // kept.
    afterRewardClaimed = [self, this, coin, boosterRewards, after = std::move(after)] {
        if (!self)
            return;
        if (Account::IMenuHeader* header = FindOnScreen(views.Header, *this))
            header->UpdateResourcesInHeader(Account::PlayerPreferences::Coin() + coin,
                                            Account::PlayerPreferences::Trophy());
        else
            // Without a header nothing would store the new balance.
            Account::PlayerPreferences::SetCoin(Account::PlayerPreferences::Coin() + coin);
        if (BoostersMenuManager* boosters = BoostersMenuManager::Instance())
            boosters->UpdateCoinAmountInHeader();
        BoostersMenuManager::OnBoosterPurchased(boosterRewards);
        if (after)
            after();
    };
}

void RewardPopup::OnClaimButtonClick() {
    // Taken out first, so that a second press while the popup closes cannot credit the reward twice.
    if (Action claimed = std::exchange(afterRewardClaimed, nullptr))
        claimed();
    // The base version is named explicitly because this class overrides OnBackButtonClick to do
    // nothing.
    Popup::OnBackButtonClick();
}

} // namespace Quillmere::Menu
