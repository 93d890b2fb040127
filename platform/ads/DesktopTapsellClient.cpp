#include "platform/ads/DesktopTapsellClient.h"

#include "engine/support/Log.h"

namespace Quillmere::Platform {

DesktopTapsellClient::DesktopTapsellClient(AdvertStandIn& adverts) : standIn(adverts) {}

void DesktopTapsellClient::Initialize(const std::string& appKey,
                                      std::function<void(const std::string& networkName)> onSuccess,
                                      std::function<void(const TapsellError&)> onFailure) {
    // Both answers come from the next Update, not from inside this call; the client itself is not
    // captured, so no check of its life is needed.
    standIn.After(0, [appKey, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)] {
        if (appKey.empty()) {
            if (onFailure)
                onFailure(TapsellError{"application key is empty"});
        } else if (onSuccess) {
            onSuccess("Tapsell");
        }
    });
}

void DesktopTapsellClient::RequestRewardedVideo(
    const std::string& zoneId, std::function<void(const TapsellAdModel&)> onResponse,
    std::function<void(const std::string& zoneId, const std::string& message)> onError) {
    std::weak_ptr<bool> living = alive;
    standIn.Load([this, living, zoneId, onResponse = std::move(onResponse), onError = std::move(onError)](bool filled) {
        if (living.expired())
            return;
        if (!filled) {
            if (onError)
                onError(zoneId, "No ad available");
            return;
        }
        TapsellAdModel model{"desktop-tapsell-" + std::to_string(nextResponse++), zoneId};
        // Stored before onResponse runs, so the handler may show the advert at once.
        loaded[model.ResponseId] = model;
        if (onResponse)
            onResponse(model);
    });
}

void DesktopTapsellClient::ShowRewardedVideo(const std::string& responseId, TapsellShowCallbacks callbacks) {
    const auto found = loaded.find(responseId);
    if (found == loaded.end()) {
        if (callbacks.OnError)
            callbacks.OnError("no advert loaded for response id " + responseId);
        return;
    }
    // Copied first, since erasing the entry would leave found dangling.
    const TapsellAdModel model = found->second;
    loaded.erase(found); // an advert is shown once
    AdvertShowEvents events;
    // These hold copies of the model and callbacks, not the client, so a show goes on reporting
    // after the client is destroyed.
    events.Opened = [model, opened = callbacks.OnOpened] { if (opened) opened(model); };
    events.Rewarded = [model, rewarded = callbacks.OnRewarded] { if (rewarded) rewarded(model); };
    events.Closed = [model, closed = callbacks.OnClosed](bool) { if (closed) closed(model); };
    events.Failed = [failed = callbacks.OnError](const std::string& message) { if (failed) failed(message); };
    standIn.Show("Tapsell", std::move(events));
}

} // namespace Quillmere::Platform
