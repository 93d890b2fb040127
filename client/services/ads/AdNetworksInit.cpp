/*
 * Keeps the server's network order and starts Tapsell, AdMob and Adivery through the platform's
 * current clients. A client that is absent is logged and skipped, so the others still start.
 * RewardedAdManager reads the stored order when it builds its placements, so Initialize has to run
 * before that.
 */
#include "client/services/ads/AdNetworksInit.h"

#include "client/services/ads/AdSettings.h"
#include "engine/support/Log.h"
#include "platform/Services.h"

#include <string>

namespace Quillmere::Services {

void AdNetworksInit::Initialize(const std::vector<Models::AdNetwork>& adNetworksInOrder) {
    // Stored ahead of the early return, so that a later authentication still replaces the order.
    AdNetworksInOrder = adNetworksInOrder;
    // NOTE: the networks' libraries expect one initialisation per process; a re-authentication after an
    // account switch must not initialise them again.
    if (networksInitialized)
        return;
    // Set before the clients are called and whatever they answer, so a client that is absent now
    // is not tried by a later call.
    networksInitialized = true;

    const AdSettings& settings = AdSettings::Current();
    Platform::Services& platform = Platform::Services::Current();
    if (Platform::TapsellClient* tapsell = platform.Tapsell) {
        tapsell->Initialize(settings.TapsellAppKey,
            [](const std::string& networkName) { Log::Debug(networkName + " Initialized Successfully."); },
            [](const Platform::TapsellError& error) { Log::Debug(error.ToString()); });
        tapsell->SetUserConsent(true);
    } else {
        Log::Warning("No Tapsell client in this process");
    }
    if (Platform::AdmobClient* admob = platform.Admob) {
        // The placements change their state without locks, so AdMob's events are brought to the
        // main thread before it is initialised.
        admob->SetRaiseAdEventsOnMainThread(true);
        admob->Initialize([] {});
    } else {
        Log::Warning("No AdMob client in this process");
    }
    if (Platform::AdiveryClient* adivery = platform.Adivery)
        adivery->Configure(settings.AdiveryAppId);
    else
        Log::Warning("No Adivery client in this process");
}

void AdNetworksInit::ResetForTests() {
    AdNetworksInOrder.clear();
    networksInitialized = false;
}

} // namespace Quillmere::Services
