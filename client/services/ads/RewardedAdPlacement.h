#pragma once
// One advert slot on one network: preloads a rewarded advert when asked and shows it with three outcomes
// (reward earned, closed, nothing could be shown). Callbacks from the network may come after the manager
// has let the placement go, so each placement is shared and its callbacks hold it weakly.

#include "client/services/ads/AdPlacement.h"
#include "messages/ConnectionMessages.h"

#include <functional>
#include <memory>
#include <string>

namespace Quillmere::Services {

class RewardedAdPlacement : public std::enable_shared_from_this<RewardedAdPlacement> {
public:
    using Action = std::function<void()>;

    RewardedAdPlacement(Models::AdNetwork adNetwork, Services::AdPlacement adPlacement, std::string adPlacementID);
    virtual ~RewardedAdPlacement() = default;
    RewardedAdPlacement(const RewardedAdPlacement&) = delete;
    RewardedAdPlacement& operator=(const RewardedAdPlacement&) = delete;

    Models::AdNetwork AdNetwork() const { return adNetwork; }
    Services::AdPlacement AdPlacement() const { return adPlacement; }
    const std::string& AdPlacementID() const { return adPlacementID; }

    virtual void RequestRewardedAd() = 0;
    // Exactly one of onClose and onError ends every show; onReward runs before onClose when earned.
    virtual void ShowRewardedAd(Action onReward, Action onClose, Action onError) = 0;

protected:
    // "<slot><text>": the placement's log line, at debug level.
    void LogLine(const std::string& text) const;

private:
    Models::AdNetwork adNetwork;
    Services::AdPlacement adPlacement;
    std::string adPlacementID;
};

} // namespace Quillmere::Services
