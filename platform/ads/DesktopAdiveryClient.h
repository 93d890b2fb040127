#pragma once
// Adivery on the desktop: the advert stand-in fills prepared placements and refills them after each show.

#include "platform/ads/AdiveryClient.h"
#include "platform/ads/AdvertStandIn.h"

#include <map>
#include <set>
#include <vector>

namespace Quillmere::Platform {

class DesktopAdiveryClient final : public AdiveryClient {
public:
    // The stand-in must outlive this client.
    explicit DesktopAdiveryClient(AdvertStandIn& standIn);

    void Configure(const std::string& appId) override;
    void PrepareRewardedAd(const std::string& placementId) override;
    void AddListener(const std::string& placementId, std::shared_ptr<AdiveryListener> listener) override;
    bool IsLoaded(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

private:
    void Fill(const std::string& placementId);
    template <typename Event>
    void Notify(const std::string& placementId, Event event);

    AdvertStandIn& standIn;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    std::string appId;
    std::set<std::string> prepared;
    std::set<std::string> loaded;
    std::map<std::string, std::vector<std::shared_ptr<AdiveryListener>>> listeners;
};

} // namespace Quillmere::Platform
