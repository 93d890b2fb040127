/*
 * Keeps one loaded AdMob advert for a slot and replaces it after each show. A request loads the
 * advert, OnLoaded stores it and hooks its events, and ShowRewardedAd presents it. The closed and
 * failed events both lead to EndShow, which requests the next advert and then runs the close
 * action. The reward comes through a callback of its own during the show, so only the close action
 * is kept in a member.
 */
#include "client/services/ads/AdmobRewardedAdPlacement.h"

#include "platform/Services.h"

#include <utility>

namespace Quillmere::Services {

AdmobRewardedAdPlacement::AdmobRewardedAdPlacement(Services::AdPlacement adPlacement, std::string adPlacementID,
                                                   Platform::AdmobClient* client)
    : RewardedAdPlacement(Models::AdNetwork::Admob, adPlacement, std::move(adPlacementID)), client(client) {}

Platform::AdmobClient* AdmobRewardedAdPlacement::Client() const {
    return client ? client : Platform::Services::Current().Admob;
}

void AdmobRewardedAdPlacement::RequestRewardedAd() {
    if (rewardedAd)
        return;
    LogLine(" Admob RewardedAd Requested");
    RequestAd();
}

void AdmobRewardedAdPlacement::RequestAd() {
    Platform::AdmobClient* admob = Client();
    if (!admob)
        return;
    // The load may finish after the placement is gone; the callback then finds null and lets the
    // advert go. This relies on the placement being owned by a shared_ptr.
    std::weak_ptr<RewardedAdPlacement> weak = weak_from_this();
    admob->LoadRewardedAd(AdPlacementID(), Platform::AdmobAdRequest{},
        [weak](std::shared_ptr<Platform::AdmobRewardedAd> ad, std::optional<Platform::AdmobLoadError> error) {
            auto self = std::static_pointer_cast<AdmobRewardedAdPlacement>(weak.lock());
            if (!self)
                return;
            // A missing advert counts as a failure even without an error, which is why the log
            // text may be empty. Nothing is retried from here.
            if (!ad || error) {
                self->LogLine(" Admob RewardedAd FailedToLoad: " + (error ? error->ToString() : std::string()));
                return;
            }
            self->OnLoaded(std::move(ad));
        });
}

void AdmobRewardedAdPlacement::OnLoaded(std::shared_ptr<Platform::AdmobRewardedAd> ad) {
    LogLine(" Admob RewardedAd Loaded: " + ad->ResponseInfo());
    rewardedAd = std::move(ad);
    // The handlers are stored in the advert, which the placement owns, so they hold a weak
    // pointer; a strong one would keep both alive for good.
    std::weak_ptr<RewardedAdPlacement> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<AdmobRewardedAdPlacement>(weak.lock()); };
    rewardedAd->OnAdFullScreenContentOpened = [self] {
        if (auto placement = self())
            placement->LogLine(" Admob RewardedAd Opened");
    };
    rewardedAd->OnAdFullScreenContentClosed = [self] {
        if (auto placement = self()) {
            placement->LogLine(" Admob RewardedAd Closed");
            placement->EndShow();
        }
    };
    // The show had already been accepted, so a failure at this point ends it like a close: the
    // close action runs, not the error action.
    rewardedAd->OnAdFullScreenContentFailed = [self](const Platform::AdmobAdError& error) {
        if (auto placement = self()) {
            placement->LogLine(" Admob RewardedAd Failed: " + error.Message);
            placement->EndShow();
        }
    };
}

void AdmobRewardedAdPlacement::EndShow() {
    // NOTE: this runs inside the advert's own event handler, so the advert must outlive the call: it is
    // parked until the next show ends instead of being freed here.
    endedAd = std::move(rewardedAd);
    // The move above has left rewardedAd null, which is what lets this request past its guard.
    RequestRewardedAd();
    // Taken out before it is called, so a show started from inside the action can store a new one,
    // and a second end event finds nothing to run.
    if (Action closed = std::exchange(onAdClosedEvent, nullptr))
        closed();
}

void AdmobRewardedAdPlacement::ShowRewardedAd(Action onReward, Action onClose, Action onError) {
    LogLine(" Admob RewardedAd Show");
    onAdClosedEvent = std::move(onClose);
    if (rewardedAd && rewardedAd->CanShowAd()) {
        std::weak_ptr<RewardedAdPlacement> weak = weak_from_this();
        // A reference of this call's own keeps the advert alive through Show, even if its events
        // empty or replace the member meanwhile.
        std::shared_ptr<Platform::AdmobRewardedAd> showing = rewardedAd;
        // onReward is captured by value and runs even when the placement has gone; only the log
        // line needs the placement.
        showing->Show([weak, onReward](const Platform::AdmobReward&) {
            if (auto self = std::static_pointer_cast<AdmobRewardedAdPlacement>(weak.lock()))
                self->LogLine(" Admob RewardedAd Rewarded");
            if (onReward)
                onReward();
        });
        return;
    }
    // No show began, so no event would come to run this action. It goes before onError, which may
    // start another show.
    onAdClosedEvent = nullptr;
    if (onError)
        onError();
}

// Gives up the advert held, shown or not; the emptied pointer lets the request load another.
void AdmobRewardedAdPlacement::Reset() {
    rewardedAd.reset();
    RequestRewardedAd();
}

} // namespace Quillmere::Services
