#pragma once
// Rewarded-advert mediation: one placement per network and slot, kept in the server's network order.
// Preloading asks every placement of a slot; showing tries them in order and falls through to the next
// whenever a network has nothing to show, ending in the "no advert" dialog. Process-wide: it lives under the
// persistent root from the first authentication on, so loaded adverts survive screen switches.

#include "client/services/ads/AdPlacement.h"
#include "client/services/ads/RewardedAdPlacement.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillmere::Engine {
class World;
}

namespace Quillmere::Services {

class RewardedAdManager : public Engine::Component {
public:
    using Slot = Engine::SingletonSlot<RewardedAdManager, Engine::SingletonPolicy::KeepFirst>;
    using Action = std::function<void()>;
    static constexpr const char* NoAdMessageKey = "dialog_popup_no_available_videoAd";

    static RewardedAdManager* Instance() { return Slot::Instance(); }
    // The live manager, or a new one under the world's persistent root (its placements are made when it
    // starts, from AdNetworksInit's order).
    static RewardedAdManager* Build(Engine::World& world);

    void RequestRewardedAd(AdPlacement adPlacement);
    void ShowRewardedAd(AdPlacement adPlacement, Action onReward);
    void ShowRewardedAd(AdPlacement adPlacement, Action onReward, int startIndex);
    void ShowNoAdMessage();

    const std::vector<std::shared_ptr<RewardedAdPlacement>>& Placements() const { return rewardedAdPlacements; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The built-in placements, filtered and ordered by the server's network order.
    void BuildPlacements();

    std::vector<std::shared_ptr<RewardedAdPlacement>> rewardedAdPlacements;
    bool placementsBuilt = false;
};

} // namespace Quillmere::Services
