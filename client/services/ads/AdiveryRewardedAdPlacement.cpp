/*
 * Shows rewarded videos through Adivery. The first request prepares the slot and registers one
 * listener, which the placement keeps from then on. Each show stores its reward and close actions
 * in members, and the listener's closed event takes them out and runs them. When no advert is
 * loaded the error action runs instead, which RewardedAdManager uses to move on to the next
 * network.
 */
#include "client/services/ads/AdiveryRewardedAdPlacement.h"

#include "platform/Services.h"

#include <utility>

namespace Quillmere::Services {

AdiveryRewardedAdPlacement::AdiveryRewardedAdPlacement(Services::AdPlacement adPlacement, std::string adPlacementID,
                                                       Platform::AdiveryClient* client)
    : RewardedAdPlacement(Models::AdNetwork::Adivery, adPlacement, std::move(adPlacementID)), client(client) {}

Platform::AdiveryClient* AdiveryRewardedAdPlacement::Client() const {
    return client ? client : Platform::Services::Current().Adivery;
}

void AdiveryRewardedAdPlacement::RequestRewardedAd() {
    Platform::AdiveryClient* adivery = Client();
    // The listener doubles as the mark that the slot was requested, so a second call neither
    // prepares nor registers again. Without a client it stays null and a later request can still
    // go through.
    if (adListener || !adivery)
        return;
    LogLine(" Adivery RewardedAd Requested");
    adivery->PrepareRewardedAd(AdPlacementID());

    // The placement owns the listener, so a strong pointer in its callbacks would form a cycle and
    // neither would be freed. Once the placement is gone, self() gives null and the events are
    // ignored. The placement must be owned by a shared_ptr, or the weak pointer is empty from the
    // start.
    std::weak_ptr<RewardedAdPlacement> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<AdiveryRewardedAdPlacement>(weak.lock()); };
    adListener = std::make_shared<Platform::AdiveryListener>();
    adListener->OnError = [self](const std::string& placementId, const std::string& reason) {
        if (auto placement = self())
            placement->LogLine(" Adivery RewardedAd Error: " + placementId + " error: " + reason);
    };
    adListener->OnRewardedAdLoaded = [self](const std::string&) {
        if (auto placement = self())
            placement->LogLine(" Adivery RewardedAd Loaded");
    };
    adListener->OnRewardedAdShown = [self](const std::string& placementId) {
        if (auto placement = self())
            placement->LogLine(" Adivery RewardedAd Shown: " + placementId);
    };
    adListener->OnRewardedAdClosed = [self](const Platform::AdiveryReward& reward) {
        if (auto placement = self())
            placement->OnClosed(reward);
    };
    adivery->AddListener(AdPlacementID(), adListener);
}

void AdiveryRewardedAdPlacement::OnClosed(const Platform::AdiveryReward& reward) {
    LogLine(" Adivery RewardedAd Closed: " + reward.PlacementId + " IsRewarded: " + (reward.IsRewarded ? "True" : "False"));
    // Taken out first: either action may start the next show, which stores new ones.
    Action rewarded = std::exchange(onAdRewardedEvent, nullptr);
    Action closed = std::exchange(onAdClosedEvent, nullptr);
    // The reward runs before the close action. If the advert was closed early, the reward action
    // has already been taken out and is dropped, so it cannot run at the end of a later show.
    if (reward.IsRewarded && rewarded)
        rewarded();
    if (closed)
        closed();
}

void AdiveryRewardedAdPlacement::ShowRewardedAd(Action onReward, Action onClose, Action onError) {
    LogLine(" Adivery RewardedAd Show");
    // Stored before Show, so that both are in place even if the closed event arrives during that
    // call.
    onAdRewardedEvent = std::move(onReward);
    onAdClosedEvent = std::move(onClose);
    Platform::AdiveryClient* adivery = Client();
    if (adivery && adivery->IsLoaded(AdPlacementID())) {
        adivery->Show(AdPlacementID());
        return;
    }
    // Nothing was shown, so no closed event will collect these. They are cleared before onError,
    // because that action may start another show, whose own actions must not be wiped.
    onAdRewardedEvent = nullptr;
    onAdClosedEvent = nullptr;
    if (onError)
        onError();
}

} // namespace Quillmere::Services
