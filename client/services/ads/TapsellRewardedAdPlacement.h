#pragma once
// The Tapsell placement of a slot: loads by zone id (at most three attempts until an advert closes, fails
// to show or Reset runs) and shows the loaded advert by its response id.

#include "client/services/ads/RewardedAdPlacement.h"
#include "platform/ads/TapsellClient.h"

#include <cstdint>
#include <optional>

namespace Quillmere::Services {

class TapsellRewardedAdPlacement final : public RewardedAdPlacement {
public:
    static constexpr std::int32_t MaxRequestAttempts = 3;

    // `client` null: the process's Tapsell client at every call.
    TapsellRewardedAdPlacement(Services::AdPlacement adPlacement, std::string adPlacementID,
                               Platform::TapsellClient* client = nullptr);

    void RequestRewardedAd() override;
    void ShowRewardedAd(Action onReward, Action onClose, Action onError) override;
    void Reset();

    bool HasAdModel() const { return adModel.has_value(); }
    std::int32_t RequestAdAttempts() const { return requestAdAttempts; }

private:
    void RequestAd();
    void Forget();
    Platform::TapsellClient* Client() const;

    Platform::TapsellClient* client;
    std::optional<Platform::TapsellAdModel> adModel;
    std::int32_t requestAdAttempts = 0;
};

} // namespace Quillmere::Services
