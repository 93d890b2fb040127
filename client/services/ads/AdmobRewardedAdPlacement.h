#pragma once
// The AdMob placement of a slot: loads one advert for its unit id (a failed load is only logged; the next
// request tries again) and shows it when it can be shown.

#include "client/services/ads/RewardedAdPlacement.h"
#include "platform/ads/AdmobClient.h"

#include <memory>

namespace Quillmere::Services {

class AdmobRewardedAdPlacement final : public RewardedAdPlacement {
public:
    // `client` null: the process's AdMob client at every call.
    AdmobRewardedAdPlacement(Services::AdPlacement adPlacement, std::string adPlacementID,
                             Platform::AdmobClient* client = nullptr);

    void RequestRewardedAd() override;
    void ShowRewardedAd(Action onReward, Action onClose, Action onError) override;
    void Reset();

    bool HasRewardedAd() const { return rewardedAd != nullptr; }

private:
    void RequestAd();
    void OnLoaded(std::shared_ptr<Platform::AdmobRewardedAd> ad);
    // The advert's closed and failed events: drop it, load the next one and run the close action.
    void EndShow();
    Platform::AdmobClient* Client() const;

    Platform::AdmobClient* client;
    std::shared_ptr<Platform::AdmobRewardedAd> rewardedAd;
    std::shared_ptr<Platform::AdmobRewardedAd> endedAd;
    Action onAdClosedEvent;
};

} // namespace Quillmere::Services
