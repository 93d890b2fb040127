/*
 * Queues video requests and holds at most one show, settling each when a driving method is called.
 * SucceedRequest and FailRequest take requests in arrival order; a success also remembers the zone
 * under its response id, which ShowRewardedVideo later looks up to rebuild the ad model. Callbacks
 * run synchronously, inside the call that triggers them.
 */
#include "platform/ads/FakeTapsellClient.h"

namespace Quillmere::Platform {

// Succeeds before returning; the failure callback is neither kept nor called.
void FakeTapsellClient::Initialize(const std::string& appKey, std::function<void(const std::string&)> onSuccess,
                                   std::function<void(const TapsellError&)>) {
    AppKey = appKey;
    if (onSuccess)
        onSuccess("Tapsell");
}

void FakeTapsellClient::RequestRewardedVideo(const std::string& zoneId, std::function<void(const TapsellAdModel&)> onResponse,
                                             std::function<void(const std::string&, const std::string&)> onError) {
    ++RequestCount;
    requests.push_back(Request{zoneId, std::move(onResponse), std::move(onError)});
}

void FakeTapsellClient::ShowRewardedVideo(const std::string& responseId, TapsellShowCallbacks callbacks) {
    ShownResponseIds.push_back(responseId);
    // The network's ad model names the zone the advert was loaded for.
    const auto zone = zonesByResponse.find(responseId);
    // Replaces a show still in progress without calling back to it. An id that no request was
    // answered with gets an empty zone.
    show = Show{TapsellAdModel{responseId, zone == zonesByResponse.end() ? std::string() : zone->second},
                std::move(callbacks)};
}

bool FakeTapsellClient::SucceedRequest(const std::string& responseId) {
    if (requests.empty())
        return false;
    // Taken off the queue before its callback runs, so a callback that requests again joins the
    // back and WaitingRequests() no longer counts this one.
    Request request = std::move(requests.front());
    requests.pop_front();
    zonesByResponse[responseId] = request.ZoneId;
    if (request.OnResponse)
        request.OnResponse(TapsellAdModel{responseId, request.ZoneId});
    return true;
}

bool FakeTapsellClient::FailRequest(const std::string& message) {
    if (requests.empty())
        return false;
    Request request = std::move(requests.front());
    requests.pop_front();
    if (request.OnError)
        request.OnError(request.ZoneId, message);
    return true;
}

bool FakeTapsellClient::Opened() {
    if (!show)
        return false;
    if (show->Callbacks.OnOpened)
        show->Callbacks.OnOpened(show->Model);
    return true;
}

bool FakeTapsellClient::Rewarded() {
    if (!show)
        return false;
    if (show->Callbacks.OnRewarded)
        show->Callbacks.OnRewarded(show->Model);
    return true;
}

bool FakeTapsellClient::Closed() {
    if (!show)
        return false;
    // The slot is emptied first, so OnClosed sees Showing() as false and can start another show
    // that is not cleared afterwards.
    Show ended = std::move(*show);
    show.reset();
    if (ended.Callbacks.OnClosed)
        ended.Callbacks.OnClosed(ended.Model);
    return true;
}

bool FakeTapsellClient::ShowError(const std::string& message) {
    if (!show)
        return false;
    Show ended = std::move(*show);
    show.reset();
    if (ended.Callbacks.OnError)
        ended.Callbacks.OnError(message);
    return true;
}

} // namespace Quillmere::Platform
