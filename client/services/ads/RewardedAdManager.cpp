/*
 * Decides which network shows a rewarded video for a slot. At Start the placements are built once,
 * cut down to the networks the server named and sorted in its order. A request goes to every
 * placement of the slot, while a show begins at the front of the list and moves on each time a
 * placement calls its error action. When the list runs out, the player gets the no-advert message.
 */
#include "client/services/ads/RewardedAdManager.h"

#include "client/services/ads/AdNetworksInit.h"
#include "client/services/ads/AdSettings.h"
#include "client/services/ads/AdiveryRewardedAdPlacement.h"
#include "client/services/ads/AdmobRewardedAdPlacement.h"
#include "client/services/ads/TapsellRewardedAdPlacement.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Quillmere::Services {

RewardedAdManager* RewardedAdManager::Build(Engine::World& world) {
    // Repeated calls return the living manager, so the placements and their loaded adverts carry
    // over from screen to screen under the persistent root.
    if (RewardedAdManager* live = Instance())
        return live;
    return world.PersistentRoot().CreateChild("RewardedAdManager")->AddComponent<RewardedAdManager>();
}

void RewardedAdManager::Awake() {
    Slot::Register(this);
}

void RewardedAdManager::OnDestroy() {
    Slot::Clear(this);
}

void RewardedAdManager::Start() {
    // An instance that is not the registered one builds no placements, so it loads no adverts of
    // its own.
    if (Instance() == this)
        BuildPlacements();
}

void RewardedAdManager::BuildPlacements() {
    if (placementsBuilt)
        return;
    // The order is read at this one moment: a change to AdNetworksInOrder afterwards does not
    // alter the list.
    placementsBuilt = true;
    const AdSettings& settings = AdSettings::Current();
    std::vector<std::shared_ptr<RewardedAdPlacement>> all{
        std::make_shared<AdiveryRewardedAdPlacement>(AdPlacement::Booster, settings.AdiveryBoosterPlacementId),
        std::make_shared<TapsellRewardedAdPlacement>(AdPlacement::Booster, settings.TapsellBoosterZoneId),
        std::make_shared<AdmobRewardedAdPlacement>(AdPlacement::Booster, settings.AdmobBoosterAdUnitId),
    };
    const std::vector<Models::AdNetwork>& order = AdNetworksInit::AdNetworksInOrder;
    // Gives a network's index in the server's order, or the order's size when the server did not
    // name it.
    auto position = [&order](Models::AdNetwork network) {
        return std::find(order.begin(), order.end(), network) - order.begin();
    };
    // With the order Admob, Adivery, the positions are Admob 0, Adivery 1 and Tapsell 2. Two is
    // the order's size, so Tapsell is removed, and the sort below puts Admob first. An empty order
    // removes all three.
    std::erase_if(all, [&](const auto& placement) { return position(placement->AdNetwork()) == std::ssize(order); });
    std::stable_sort(all.begin(), all.end(), [&](const auto& a, const auto& b) {
        return position(a->AdNetwork()) < position(b->AdNetwork());
    });
    rewardedAdPlacements = std::move(all);
    for (const auto& placement : rewardedAdPlacements)
        Log::Debug(std::string(Models::AdNetworkName(placement->AdNetwork())) + " " +
                   AdPlacementName(placement->AdPlacement()));
}

void RewardedAdManager::RequestRewardedAd(AdPlacement adPlacement) {
    // A copy: a placement's request may answer at once and start another request.
    const auto placements = rewardedAdPlacements;
    // Every network of the slot is asked, not just the preferred one, so that a fallback can have
    // its advert ready when it is needed.
    for (const auto& placement : placements)
        if (placement->AdPlacement() == adPlacement)
            placement->RequestRewardedAd();
}

void RewardedAdManager::ShowRewardedAd(AdPlacement adPlacement, Action onReward) {
    ShowRewardedAd(adPlacement, std::move(onReward), 0);
}

// Tries the first placement of the slot at or after startIndex. Each error calls this again with
// the next index, so the chain must end: with three placements that all fail, the indexes 0, 1 and
// 2 are tried and the call with 3 shows the message.
void RewardedAdManager::ShowRewardedAd(AdPlacement adPlacement, Action onReward, int startIndex) {
    int index = std::max(startIndex, 0);
    while (index < static_cast<int>(rewardedAdPlacements.size()) &&
           rewardedAdPlacements[static_cast<std::size_t>(index)]->AdPlacement() != adPlacement)
        ++index;
    // Also reached at once when the list is empty, either before Start or because the server named
    // no network.
    if (index >= static_cast<int>(rewardedAdPlacements.size())) {
        ShowNoAdMessage();
        return;
    }
    std::shared_ptr<RewardedAdPlacement> placement = rewardedAdPlacements[static_cast<std::size_t>(index)];
    // The error action may run after the manager has been destroyed, so it goes through a handle
    // that is checked for null. The reward action needs no manager and runs regardless.
    Engine::Handle<Component> self = GetHandle();
    placement->ShowRewardedAd(
        [onReward] {
            if (onReward)
                onReward();
        },
        [] {
            // Runs when the show has ended, with or without a reward, and takes the loading
            // display away.
            if (DialogPopupManager* dialog = DialogPopupManager::Instance())
                dialog->DisableLoadingUI();
        },
        [self, adPlacement, onReward, index] {
            if (auto* manager = static_cast<RewardedAdManager*>(self.Get()))
                manager->ShowRewardedAd(adPlacement, onReward, index + 1);
        });
}

void RewardedAdManager::ShowNoAdMessage() {
    // The message has nothing to do on closing, hence the empty action. Without a dialog on the
    // screen, its key goes to the log instead.
    if (DialogPopupManager* dialog = DialogPopupManager::Instance())
        dialog->ShowMessageWithCloseButton(NoAdMessageKey, DialogPopupManager::Action{});
    else
        Log::Warning(std::string("No dialog to show ") + NoAdMessageKey);
}

} // namespace Quillmere::Services
