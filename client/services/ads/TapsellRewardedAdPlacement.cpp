/*
 * Keeps one Tapsell advert ready for a slot and shows it on demand. A request leads to a load
 * whose callback fills adModel, and a show spends that model. A close, a failed show or a show
 * with nothing loaded goes through Forget, which drops the model, restarts the attempt count and
 * requests the next advert. The client's callbacks reach the placement through a weak pointer, so
 * the object must be owned by a shared_ptr for a loaded advert to be recorded.
 */
#include "client/services/ads/TapsellRewardedAdPlacement.h"

#include "platform/Services.h"

#include <memory>
#include <utility>

namespace Quillmere::Services {

TapsellRewardedAdPlacement::TapsellRewardedAdPlacement(Services::AdPlacement adPlacement, std::string adPlacementID,
                                                       Platform::TapsellClient* client)
    : RewardedAdPlacement(Models::AdNetwork::Tapsell, adPlacement, std::move(adPlacementID)), client(client) {}

Platform::TapsellClient* TapsellRewardedAdPlacement::Client() const {
    return client ? client : Platform::Services::Current().Tapsell;
}

void TapsellRewardedAdPlacement::RequestRewardedAd() {
    // The model stays set until Forget drops it, so asking again while an advert is waiting or on
    // screen starts no second load.
    if (adModel)
        return;
    LogLine(" Tapsell RewardedAd Requested");
    RequestAd();
}

void TapsellRewardedAdPlacement::RequestAd() {
    // With a maximum of 3, counts 0, 1 and 2 go ahead and a count of 3 stops the retries until
    // Forget sets it back to 0.
    if (requestAdAttempts > MaxRequestAttempts - 1)
        return;
    Platform::TapsellClient* tapsell = Client();
    if (!tapsell)
        return;
    // Counted before the call, so an error callback that re-enters RequestAd already sees this
    // attempt.
    ++requestAdAttempts;
    std::weak_ptr<RewardedAdPlacement> weak = weak_from_this();
    tapsell->RequestRewardedVideo(AdPlacementID(),
        [weak](const Platform::TapsellAdModel& model) {
            auto self = std::static_pointer_cast<TapsellRewardedAdPlacement>(weak.lock());
            if (!self)
                return;
            self->LogLine(" Tapsell RewardedAd Loaded");
            self->adModel = model;
        },
        [weak](const std::string& zoneId, const std::string& message) {
            auto self = std::static_pointer_cast<TapsellRewardedAdPlacement>(weak.lock());
            if (!self)
                return;
            self->LogLine(" Tapsell RewardedAd Error: " + zoneId + " error: " + message);
            // Retries at once, with no delay; the attempt limit is what ends the chain.
            self->RequestAd();
        });
}

void TapsellRewardedAdPlacement::Forget() {
    adModel.reset();
    requestAdAttempts = 0;
    RequestRewardedAd();
}

void TapsellRewardedAdPlacement::ShowRewardedAd(Action onReward, Action onClose, Action onError) {
    LogLine(" Tapsell RewardedAd Show");
    Platform::TapsellClient* tapsell = Client();
    if (!adModel || !tapsell) {
        // Starts a fresh round of attempts even if the earlier ones were used up, so a later show
        // may find an advert.
        Forget();
        if (onError)
            onError();
        return;
    }
    std::weak_ptr<RewardedAdPlacement> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<TapsellRewardedAdPlacement>(weak.lock()); };
    Platform::TapsellShowCallbacks callbacks;
    callbacks.OnOpened = [self](const Platform::TapsellAdModel& model) {
        if (auto placement = self())
            placement->LogLine(" Tapsell RewardedAd Opened: " + model.ZoneId);
    };
    callbacks.OnRewarded = [self, onReward](const Platform::TapsellAdModel& model) {
        if (auto placement = self())
            placement->LogLine(" Tapsell RewardedAd Rewarded: " + model.ZoneId);
        // Runs even when the placement is gone, since the callback holds its own copy of onReward
        // and the player's reward does not depend on this object.
        if (onReward)
            onReward();
    };
    callbacks.OnClosed = [self, onClose](const Platform::TapsellAdModel& model) {
        if (auto placement = self()) {
            placement->LogLine(" Tapsell RewardedAd Closed: " + model.ZoneId);
            // Forget comes before onClose, so the next load has already been asked for when the
            // caller's code runs.
            placement->Forget();
        }
        if (onClose)
            onClose();
    };
    callbacks.OnError = [self, onError](const std::string& message) {
        if (auto placement = self()) {
            placement->LogLine(" Tapsell RewardedAd Error: " + message);
            placement->Forget();
        }
        if (onError)
            onError();
    };
    tapsell->ShowRewardedVideo(adModel->ResponseId, std::move(callbacks));
}

void TapsellRewardedAdPlacement::Reset() {
    Forget();
}

} // namespace Quillmere::Services
