/*
 * Gives a test control over each AdMob step. Loads queue up and are answered oldest first by
 * SucceedLoad or FailLoad. The advert that SucceedLoad returns is the same object the callback
 * got, so the test can drive its events through Open, GrantReward, Close and Fail.
 */
#include "platform/ads/FakeAdmobClient.h"

namespace Quillmere::Platform {

void FakeAdmobRewardedAd::Show(std::function<void(const AdmobReward&)> onUserEarnedReward) {
    ++ShowCalls;
    // Kept for GrantReward, which does nothing before the first Show and can call it more than
    // once after.
    onReward = std::move(onUserEarnedReward);
}

void FakeAdmobRewardedAd::Open() {
    if (OnAdFullScreenContentOpened)
        OnAdFullScreenContentOpened();
}

void FakeAdmobRewardedAd::GrantReward() {
    if (onReward)
        onReward(AdmobReward{"Reward", 1});
}

void FakeAdmobRewardedAd::Close() {
    // A copy: the owner usually lets go of this advert inside the handler.
    const auto handler = OnAdFullScreenContentClosed;
    if (handler)
        handler();
}

void FakeAdmobRewardedAd::Fail(const std::string& message) {
    // Copied for the same reason as in Close.
    const auto handler = OnAdFullScreenContentFailed;
    if (handler)
        handler(AdmobAdError{message});
}

void FakeAdmobClient::Initialize(std::function<void()> onComplete) {
    Initialized = true;
    if (onComplete)
        onComplete();
}

void FakeAdmobClient::LoadRewardedAd(const std::string& adUnitId, const AdmobAdRequest&, LoadCallback onLoaded) {
    LoadedUnitIds.push_back(adUnitId);
    loads.push_back(std::move(onLoaded));
}

std::shared_ptr<FakeAdmobRewardedAd> FakeAdmobClient::SucceedLoad() {
    if (loads.empty())
        return nullptr;
    // Taken off the queue before the call, so a callback that asks for another load adds to a
    // settled queue.
    LoadCallback callback = std::move(loads.front());
    loads.pop_front();
    auto advert = std::make_shared<FakeAdmobRewardedAd>("fake advert " + std::to_string(nextAdvert++));
    if (callback)
        callback(advert, std::nullopt);
    return advert;
}

bool FakeAdmobClient::FailLoad(const std::string& message) {
    if (loads.empty())
        return false;
    LoadCallback callback = std::move(loads.front());
    loads.pop_front();
    if (callback)
        callback(nullptr, AdmobLoadError{message});
    return true;
}

} // namespace Quillmere::Platform
