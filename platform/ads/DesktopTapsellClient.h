#pragma once
// Tapsell on the desktop: the advert stand-in answers requests and shows the advert card.

#include "platform/ads/AdvertStandIn.h"
#include "platform/ads/TapsellClient.h"

#include <map>
#include <memory>

namespace Quillmere::Platform {

class DesktopTapsellClient final : public TapsellClient {
public:
    // The stand-in must outlive this client.
    explicit DesktopTapsellClient(AdvertStandIn& standIn);

    void Initialize(const std::string& appKey, std::function<void(const std::string& networkName)> onSuccess,
                    std::function<void(const TapsellError&)> onFailure) override;
    void SetUserConsent(bool consent) override { userConsent = consent; }
    void RequestRewardedVideo(const std::string& zoneId, std::function<void(const TapsellAdModel&)> onResponse,
                              std::function<void(const std::string& zoneId, const std::string& message)> onError) override;
    void ShowRewardedVideo(const std::string& responseId, TapsellShowCallbacks callbacks) override;

    bool UserConsent() const { return userConsent; }

private:
    AdvertStandIn& standIn;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool userConsent = false;
    int nextResponse = 1;
    std::map<std::string, TapsellAdModel> loaded; // by response id
};

} // namespace Quillmere::Platform
