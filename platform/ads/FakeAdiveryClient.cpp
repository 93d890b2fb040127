/*
 * Lets a test play the network by hand. PrepareRewardedAd and Show only record their calls; the
 * test then calls Load or one of the Fire methods, which tell the placement's listeners before
 * they return. Only Load, Unload and FireClosed change what IsLoaded answers, so an error or a
 * shown event leaves it as it was.
 */
#include "platform/ads/FakeAdiveryClient.h"

namespace Quillmere::Platform {

void FakeAdiveryClient::AddListener(const std::string& placementId, std::shared_ptr<AdiveryListener> listener) {
    if (listener)
        listeners[placementId].push_back(std::move(listener));
}

int FakeAdiveryClient::ListenerCount(const std::string& placementId) const {
    return static_cast<int>(ListenersOf(placementId).size());
}

// Returns a copy, so a listener that registers another during a round does not disturb the loop;
// the new one hears the next event.
std::vector<std::shared_ptr<AdiveryListener>> FakeAdiveryClient::ListenersOf(const std::string& placementId) const {
    const auto found = listeners.find(placementId);
    return found == listeners.end() ? std::vector<std::shared_ptr<AdiveryListener>>{} : found->second;
}

void FakeAdiveryClient::Load(const std::string& placementId) {
    loaded.insert(placementId);
    for (const auto& listener : ListenersOf(placementId))
        if (listener->OnRewardedAdLoaded)
            listener->OnRewardedAdLoaded(placementId);
}

void FakeAdiveryClient::FireError(const std::string& placementId, const std::string& reason) {
    for (const auto& listener : ListenersOf(placementId))
        if (listener->OnError)
            listener->OnError(placementId, reason);
}

void FakeAdiveryClient::FireShown(const std::string& placementId) {
    for (const auto& listener : ListenersOf(placementId))
        if (listener->OnRewardedAdShown)
            listener->OnRewardedAdShown(placementId);
}

void FakeAdiveryClient::FireClosed(const std::string& placementId, bool rewarded) {
    // Done first, so IsLoaded is already false inside the handlers.
    loaded.erase(placementId);
    for (const auto& listener : ListenersOf(placementId))
        if (listener->OnRewardedAdClosed)
            listener->OnRewardedAdClosed(AdiveryReward{placementId, rewarded});
}

} // namespace Quillmere::Platform
