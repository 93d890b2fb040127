#pragma once
// The Adivery placement of a slot: prepared once per process (the network refills it by itself), shown
// when the network reports an advert loaded; the reward is known only when the advert closes.

#include "client/services/ads/RewardedAdPlacement.h"
#include "platform/ads/AdiveryClient.h"

#include <memory>

namespace Quillmere::Services {

class AdiveryRewardedAdPlacement final : public RewardedAdPlacement {
public:
    // `client` null: the process's Adivery client at every call.
    AdiveryRewardedAdPlacement(Services::AdPlacement adPlacement, std::string adPlacementID,
                               Platform::AdiveryClient* client = nullptr);

    void RequestRewardedAd() override;
    void ShowRewardedAd(Action onReward, Action onClose, Action onError) override;

    bool HasListener() const { return adListener != nullptr; }

private:
    void OnClosed(const Platform::AdiveryReward& reward);
    Platform::AdiveryClient* Client() const;

    Platform::AdiveryClient* client;
    std::shared_ptr<Platform::AdiveryListener> adListener;
    Action onAdRewardedEvent;
    Action onAdClosedEvent;
};

} // namespace Quillmere::Services
