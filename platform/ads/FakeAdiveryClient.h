#pragma once
// A scriptable Adivery client for tests: the test says when placements load, fail, show and close.

#include "platform/ads/AdiveryClient.h"

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Quillmere::Platform {

class FakeAdiveryClient final : public AdiveryClient {
public:
    void Configure(const std::string& appId) override { AppId = appId; }
    void PrepareRewardedAd(const std::string& placementId) override { Prepared.push_back(placementId); }
    void AddListener(const std::string& placementId, std::shared_ptr<AdiveryListener> listener) override;
    bool IsLoaded(const std::string& placementId) const override { return loaded.contains(placementId); }
    void Show(const std::string& placementId) override { Shown.push_back(placementId); }

    // Marks the placement loaded and tells its listeners.
    void Load(const std::string& placementId);
    void Unload(const std::string& placementId) { loaded.erase(placementId); }
    void FireError(const std::string& placementId, const std::string& reason);
    void FireShown(const std::string& placementId);
    // Ends a show: the placement is no longer loaded, and the listeners learn whether it rewarded.
    void FireClosed(const std::string& placementId, bool rewarded);

    std::optional<std::string> AppId;
    std::vector<std::string> Prepared;
    std::vector<std::string> Shown;
    int ListenerCount(const std::string& placementId) const;

private:
    std::vector<std::shared_ptr<AdiveryListener>> ListenersOf(const std::string& placementId) const;

    std::set<std::string> loaded;
    std::map<std::string, std::vector<std::shared_ptr<AdiveryListener>>> listeners;
};

} // namespace Quillmere::Platform
