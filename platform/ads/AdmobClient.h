#pragma once
// The client operations of the AdMob advert network that rewarded-advert mediation uses.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Quillmere::Platform {

struct AdmobAdRequest {}; // the default request: no keywords, no extras

struct AdmobLoadError {
    std::string Message;
    const std::string& ToString() const { return Message; }
};

struct AdmobAdError {
    std::string Message;
};

struct AdmobReward {
    std::string Type;
    double Amount = 0;
};

// One loaded rewarded advert. Its full-screen events are set by the caller before Show.
class AdmobRewardedAd {
public:
    virtual ~AdmobRewardedAd() = default;

    virtual bool CanShowAd() const = 0;
    virtual void Show(std::function<void(const AdmobReward&)> onUserEarnedReward) = 0;
    virtual std::string ResponseInfo() const = 0;

    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdmobAdError&)> OnAdFullScreenContentFailed;
};

class AdmobClient {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AdmobRewardedAd> ad, std::optional<AdmobLoadError> error)>;

    virtual ~AdmobClient() = default;

    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdmobAdRequest& request, LoadCallback onLoaded) = 0;
};

} // namespace Quillmere::Platform
