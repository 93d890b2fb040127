#pragma once
// AdMob on the desktop: the advert stand-in loads rewarded adverts and shows the advert card.

#include "platform/ads/AdmobClient.h"
#include "platform/ads/AdvertStandIn.h"

namespace Quillmere::Platform {

class DesktopAdmobClient final : public AdmobClient {
public:
    // The stand-in must outlive this client and the adverts it hands out.
    explicit DesktopAdmobClient(AdvertStandIn& standIn);

    // Every stand-in event already arrives on the main thread.
    void SetRaiseAdEventsOnMainThread(bool) override {}
    void Initialize(std::function<void()> onComplete) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdmobAdRequest& request, LoadCallback onLoaded) override;

private:
    AdvertStandIn& standIn;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int nextAdvert = 1;
};

} // namespace Quillmere::Platform
