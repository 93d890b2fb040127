#pragma once
// The client operations of the Adivery advert network that rewarded-advert mediation uses.

#include <functional>
#include <memory>
#include <string>

namespace Quillmere::Platform {

struct AdiveryReward {
    std::string PlacementId;
    bool IsRewarded = false;
};

// The four events of one placement; the network keeps the listener for the life of the process.
struct AdiveryListener {
    std::function<void(const std::string& placementId, const std::string& reason)> OnError;
    std::function<void(const std::string& placementId)> OnRewardedAdLoaded;
    std::function<void(const std::string& placementId)> OnRewardedAdShown;
    std::function<void(const AdiveryReward& reward)> OnRewardedAdClosed;
};

class AdiveryClient {
public:
    virtual ~AdiveryClient() = default;

    virtual void Configure(const std::string& appId) = 0;
    virtual void PrepareRewardedAd(const std::string& placementId) = 0;
    virtual void AddListener(const std::string& placementId, std::shared_ptr<AdiveryListener> listener) = 0;
    virtual bool IsLoaded(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
};

} // namespace Quillmere::Platform
