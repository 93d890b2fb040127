#include "platform/ads/DesktopAdmobClient.h"

namespace Quillmere::Platform {
namespace {

// Must be owned by a shared_ptr, as LoadRewardedAd does with make_shared; otherwise
// shared_from_this in Show throws.
class StandInRewardedAd final : public AdmobRewardedAd, public std::enable_shared_from_this<StandInRewardedAd> {
public:
    StandInRewardedAd(AdvertStandIn& adverts, std::string information)
        : standIn(adverts), responseInfo(std::move(information)) {}

    bool CanShowAd() const override { return !used; }
    std::string ResponseInfo() const override { return responseInfo; }

    void Show(std::function<void(const AdmobReward&)> onUserEarnedReward) override {
        if (used) {
            if (OnAdFullScreenContentFailed)
                OnAdFullScreenContentFailed(AdmobAdError{"the advert has already been shown"});
            return;
        }
        used = true;
        AdvertShowEvents events;
        // The events hold the advert: its owner commonly lets go of it inside the closed handler. The
        // handlers are read when each event happens, so that ones set after Show still count.
        auto self = shared_from_this();
        events.Opened = [self] { if (self->OnAdFullScreenContentOpened) self->OnAdFullScreenContentOpened(); };
        events.Rewarded = [onUserEarnedReward] { if (onUserEarnedReward) onUserEarnedReward(AdmobReward{"Reward", 1}); };
        events.Closed = [self](bool) { if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed(); };
        events.Failed = [self](const std::string& message) {
            if (self->OnAdFullScreenContentFailed)
                self->OnAdFullScreenContentFailed(AdmobAdError{message});
        };
        standIn.Show("AdMob", std::move(events));
    }

private:
    AdvertStandIn& standIn;
    std::string responseInfo;
    bool used = false;
};

} // namespace

DesktopAdmobClient::DesktopAdmobClient(AdvertStandIn& adverts) : standIn(adverts) {}

void DesktopAdmobClient::Initialize(std::function<void()> onComplete) {
    // A delay of 0 still waits for the next Update, so onComplete never runs inside Initialize.
    standIn.After(0, [onComplete = std::move(onComplete)] {
        if (onComplete)
            onComplete();
    });
}

void DesktopAdmobClient::LoadRewardedAd(const std::string& adUnitId, const AdmobAdRequest&, LoadCallback onLoaded) {
    std::weak_ptr<bool> living = alive;
    standIn.Load([this, living, adUnitId, onLoaded = std::move(onLoaded)](bool filled) {
        if (living.expired() || !onLoaded)
            return;
        if (!filled) {
            onLoaded(nullptr, AdmobLoadError{"No fill."});
            return;
        }
        // Only filled loads that have a callback take a number.
        const std::string information = "desktop stand-in advert " + std::to_string(nextAdvert++) + " for " + adUnitId;
        onLoaded(std::make_shared<StandInRewardedAd>(standIn, information), std::nullopt);
    });
}

} // namespace Quillmere::Platform
