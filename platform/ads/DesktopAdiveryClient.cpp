#include "platform/ads/DesktopAdiveryClient.h"

#include "engine/support/Log.h"

namespace Quillmere::Platform {

DesktopAdiveryClient::DesktopAdiveryClient(AdvertStandIn& adverts) : standIn(adverts) {}

void DesktopAdiveryClient::Configure(const std::string& id) { appId = id; }

void DesktopAdiveryClient::PrepareRewardedAd(const std::string& placementId) {
    // A placement already prepared is left alone; a second call would otherwise start another
    // chain of loads beside the first.
    if (!prepared.insert(placementId).second)
        return;
    Fill(placementId);
}

void DesktopAdiveryClient::AddListener(const std::string& placementId, std::shared_ptr<AdiveryListener> listener) {
    if (listener)
        listeners[placementId].push_back(std::move(listener));
}

bool DesktopAdiveryClient::IsLoaded(const std::string& placementId) const { return loaded.contains(placementId); }

template <typename Event>
void DesktopAdiveryClient::Notify(const std::string& placementId, Event event) {
    // A copy, since a listener may register another one while being told.
    const auto found = listeners.find(placementId);
    if (found == listeners.end())
        return;
    const auto current = found->second;
    for (const auto& listener : current)
        event(*listener);
}

// After a miss the next answer comes about 31 seconds later with the default settings: 30 of
// refill delay, then 1 of loading.
void DesktopAdiveryClient::Fill(const std::string& placementId) {
    std::weak_ptr<bool> living = alive;
    standIn.Load([this, living, placementId](bool filled) {
        if (living.expired())
            return;
        if (filled) {
            loaded.insert(placementId);
            Notify(placementId, [&](AdiveryListener& l) { if (l.OnRewardedAdLoaded) l.OnRewardedAdLoaded(placementId); });
            return;
        }
        Notify(placementId, [&](AdiveryListener& l) { if (l.OnError) l.OnError(placementId, "No ad available"); });
        // The network keeps trying on its own, as the real one does.
        standIn.After(standIn.Settings().RefillDelaySeconds, [this, living, placementId] {
            if (!living.expired())
                Fill(placementId);
        });
    });
}

void DesktopAdiveryClient::Show(const std::string& placementId) {
    if (!loaded.erase(placementId)) {
        Notify(placementId, [&](AdiveryListener& l) { if (l.OnError) l.OnError(placementId, "No ad loaded"); });
        return;
    }
    std::weak_ptr<bool> living = alive;
    AdvertShowEvents events;
    events.Opened = [this, living, placementId] {
        if (!living.expired())
            Notify(placementId, [&](AdiveryListener& l) { if (l.OnRewardedAdShown) l.OnRewardedAdShown(placementId); });
    };
    events.Closed = [this, living, placementId](bool rewarded) {
        if (living.expired())
            return;
        const AdiveryReward reward{placementId, rewarded};
        Notify(placementId, [&](AdiveryListener& l) { if (l.OnRewardedAdClosed) l.OnRewardedAdClosed(reward); });
        // Runs after the listeners, so IsLoaded is still false while they handle the close.
        Fill(placementId);
    };
    events.Failed = [this, living, placementId](const std::string& message) {
        if (living.expired())
            return;
        loaded.insert(placementId); // nothing was shown, so the advert is still there
        Notify(placementId, [&](AdiveryListener& l) { if (l.OnError) l.OnError(placementId, message); });
    };
    standIn.Show("Adivery", std::move(events));
}

} // namespace Quillmere::Platform
