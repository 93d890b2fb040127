/*
 * Carries a player from an open connection to the main menu: location and first language, privacy
 * policy, request, reply, an optional update popup, then the stored profile and the services that
 * need it. Each step starts the next, often from a callback that may come late, so callbacks hold
 * a handle to the component and look it up again before going on. Waiting for the policy suspends
 * the connection, and a request left unanswered reports it lost, so both lead back here through a
 * new connection. The static Market is shared with the loading screen and must match the
 * instance's own market.
 */
#include "client/account/auth/AuthenticationManager.h"

#include "client/account/auth/LoadingScreen.h"
#include "client/account/auth/PlayerPreferences.h"
#include "client/transport/request/RequestSender.h"
#include "client/account/connection/InternetConnectionManager.h"
#include "client/account/startup/MenuDataBounds.h"
#include "client/account/connection/LoadingFlow.h"
#include "client/account/connection/LocationChecker.h"
#include "client/account/connection/ServerManager.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/common/ScreenId.h"
#include "client/services/ads/AdNetworksInit.h"
#include "client/services/ads/RewardedAdManager.h"
#include "client/services/localization/LocalizationManager.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"
#include "engine/support/Preferences.h"
#include "engine/scene/World.h"
#include "platform/Services.h"

#include <string>
#include <utility>

namespace Quillmere::Account {

Models::Market AuthenticationManager::Market = Models::Market::CafeBazaar;
AuthenticationManager::AdNetworksInitHook AuthenticationManager::AdNetworksInitialize;

namespace {

bool OnLoadingScreen() {
    return IsActiveScreen(ScreenId::Loading);
}

void UpdateLoadingStatus(const std::string& title, float percent) {
    if (LoadingScreen::Instance())
        LoadingScreen::Instance()->UpdateStatus(title, percent);
}

// The first language, chosen only when the player has never chosen one.
void SetFirstLanguage(Services::LocalizedLanguage language) {
    if (Engine::Preferences::Shared().HasKey(Services::LocalizationManager::LanguagePreferenceKey))
        return;
    if (Services::LocalizationManager* localization = Services::LocalizationManager::Instance())
        localization->SetLanguage(language);
    else
        Log::Warning("No localisation service to set the first language");
}

// Picks one of four texts by urgency and language: a forced update in Farsi gives
// ForceUpdateMessageFa, and a language other than Farsi gets the English text. A missing text
// becomes an empty string, so the popup still opens, only without words.
std::string VersionMessage(const Models::AuthenticateResponse& res, bool isForce) {
    if (!res.VersionCheckMessages)
        return {};
    const Models::VersionCheckMessages& messages = *res.VersionCheckMessages;
    const bool farsi = Services::LocalizationManager::CurrentLanguage() == Services::LocalizedLanguage::Farsi;
    const std::optional<std::string>& text = isForce ? (farsi ? messages.ForceUpdateMessageFa : messages.ForceUpdateMessageEn)
                                                     : (farsi ? messages.RecommendedUpdateMessageFa
                                                              : messages.RecommendedUpdateMessageEn);
    return text.value_or(std::string());
}

} // namespace

AuthenticationManager* AuthenticationManager::FindOnScreen() {
    Engine::World* world = Engine::World::Current();
    return world ? world->ScreenRoot().GetComponentInChildren<AuthenticationManager>(true) : nullptr;
}

void AuthenticationManager::Awake() {
    Slot::Register(this);
    Market = market;
    LoadingFlow::SetBuildMarket(market);
}

void AuthenticationManager::OnDestroy() {
    Slot::Clear(this);
}

// All three copies change together: Authenticate sends the member, while the policy step and the
// store button read the static one, so a partial change would sign in for one store and open
// another.
void AuthenticationManager::SetMarket(Models::Market value) {
    market = value;
    Market = value;
    LoadingFlow::SetBuildMarket(value);
}

void AuthenticationManager::StartAuthenticationProcess() {
    LocationChecker* checker = LocationChecker::Instance();
    // The lookup may finish after the screen is gone, so the callbacks keep a handle, which then
    // gives null, instead of this.
    const Engine::Handle<Engine::Component> self = GetHandle();
    auto continueWith = [self](Services::LocalizedLanguage firstLanguage) {
        auto* manager = static_cast<AuthenticationManager*>(self.Get());
        if (!manager)
            return;
        SetFirstLanguage(firstLanguage);
        manager->StartGooglePlayPolicyProcess();
    };
    auto located = [continueWith] {
        continueWith(LocationChecker::IsPlayerInIran() ? Services::LocalizedLanguage::Farsi
                                                       : Services::LocalizedLanguage::English);
    };
    auto failed = [continueWith] { continueWith(Services::LocalizedLanguage::Farsi); };
    // With no checker the failure path runs at once, so sign-in goes on, with Farsi as the first
    // language, rather than stopping.
    if (!checker) {
        failed();
        return;
    }
    checker->GetPlayerLocation(std::move(located), std::move(failed));
}

void AuthenticationManager::StartGooglePlayPolicyProcess() {
    // Only the key's presence counts, not its value. Other stores, and players who accepted
    // before, go straight to the request.
    if (Market != Models::Market::GooglePlayStore ||
        Engine::Preferences::Shared().HasKey(AcceptedGooglePlayPolicyKey)) {
        Authenticate();
        return;
    }
    if (!LoadingScreen::Instance()) {
        Log::Error("No loading screen to ask for the privacy policy");
        return;
    }
    LoadingScreen::Instance()->ShowPolicyPopUp();
    // NOTE: the server drops a connection that has not authenticated within seconds, and a player may read the
    // policy for minutes; holding the connection would only cycle reconnects and location lookups meanwhile.
    if (ServerManager* server = ServerManager::Instance())
        server->SuspendConnection();
}

void AuthenticationManager::OnPolicyAccepted() {
    ServerManager* server = ServerManager::Instance();
    // Returning without Authenticate matters here: the resumed connection starts the process
    // again, and a request sent now as well would be a second one, made before the connection is
    // up.
    if (server && server->IsConnectionSuspended()) {
        server->ResumeConnection();
        return;
    }
    Authenticate();
}

void AuthenticationManager::Authenticate() {
    Log::Debug(std::string(">>>> AuthenticateRequest ") + Models::MarketName(Market));
    if (OnLoadingScreen())
        UpdateLoadingStatus("authenticating...", 60);
    // Taken before sending, so that the reply's time minus this is the whole round trip: sent at
    // 10:00:00.0 and answered at 10:00:00.4 gives 0.4 seconds for the server clock.
    const Engine::DateTime sendTime = Engine::Clock::LocalNow();

    Models::AuthenticateRequest request;
    if (const Platform::DeviceInfo* device = Platform::Services::Current().Device) {
        request.DeviceID = device->UniqueIdentifier();
        request.AppVersion = device->ApplicationVersion();
        request.DeviceName = device->DeviceName();
        request.DeviceModel = device->DeviceModel();
        request.DeviceOS = device->OperatingSystem();
    }
    request.Market = market;
    request.Country = LocationChecker::Country;

    const Engine::Handle<Engine::Component> self = GetHandle();
    // An older wait must not outlive its request: started at 0 seconds and left running past a new
    // request at 10, it would drop the connection at 15, only 5 seconds into the new attempt.
    StopRoutine(authenticateWait);
    Networking::RequestSender::Send(request,
        [self, sendTime](std::shared_ptr<Models::AuthenticateResponse> res) {
            // A reply to an attempt whose screen is gone has nobody left to continue it.
            if (auto* manager = static_cast<AuthenticationManager*>(self.Get())) {
                // Any reply ends the wait, whatever its result; otherwise the connection would be
                // reported lost 15 seconds after a request that was answered.
                manager->StopRoutine(manager->authenticateWait);
                manager->OnAuthenticateResponse(res, sendTime);
            }
        });
    authenticateWait = StartRoutine(GiveUpUnanswered());
}

Engine::Routine AuthenticationManager::GiveUpUnanswered() {
    co_await Engine::WaitSeconds(AuthenticateTimeoutSeconds);
    Log::Warning("No answer to AuthenticateRequest within " + std::to_string(static_cast<int>(AuthenticateTimeoutSeconds)) +
                 " seconds; connecting again");
    if (ServerManager* server = ServerManager::Instance())
        server->ConnectionLost();
}

// Expects a non-null reply. Only OK goes on at once; both update results hold the sign-in until
// the popup's close action runs.
void AuthenticationManager::OnAuthenticateResponse(const std::shared_ptr<Models::AuthenticateResponse>& res,
                                                   Engine::DateTime sendTime) {
    switch (res->Result) {
    case Models::AuthenticateResponseResult::OK:
        AfterSuccessfullAuthentication(*res, Engine::Clock::LocalNow() - sendTime);
        break;
    case Models::AuthenticateResponseResult::NewerVersionAvailable:
        OfferUpdate(res, sendTime, false);
        break;
    case Models::AuthenticateResponseResult::ForceUpdate:
        OfferUpdate(res, sendTime, true);
        break;
    case Models::AuthenticateResponseResult::LoggedInByDifferentDeviceID:
        break;
    }
}

void AuthenticationManager::OfferUpdate(const std::shared_ptr<Models::AuthenticateResponse>& res,
                                        Engine::DateTime sendTime, bool isForce) {
    if (!LoadingScreen::Instance()) {
        Log::Error("No loading screen to offer the update");
        return;
    }
    const Engine::Handle<Engine::Component> self = GetHandle();
    // The action shares ownership of the reply, which must live as long as the popup may stay
    // open.
    LoadingScreen::Instance()->ShowUpdatePopup(VersionMessage(*res, isForce), isForce, [self, res, sendTime] {
        // The round trip is measured when the player closes the popup, as the reply is only used then.
        if (auto* manager = static_cast<AuthenticationManager*>(self.Get()))
            manager->AfterSuccessfullAuthentication(*res, Engine::Clock::LocalNow() - sendTime);
    });
}

// Applies the reply part by part and enters the menu last, so the menu finds the profile and
// services already set. A part the reply lacks is skipped with a warning where an earlier value
// can stand in; missing lists become empty ones.
void AuthenticationManager::AfterSuccessfullAuthentication(const Models::AuthenticateResponse& res,
                                                          Engine::Duration requestRequiredTime) {
    const std::int32_t playerId = res.PlayerData ? res.PlayerData->PlayerID : 0;
    Log::Debug("<< SuccessfullAuthentication PlayerID:" + std::to_string(playerId));

    // A default record lets the code below read the settings without checking for them; a reply
    // without avatars empties the shared list.
    const Models::GeneralConfigs configs = res.GeneralConfigs.value_or(Models::GeneralConfigs{});
    ServerManager::allAvatars = configs.Avatars.value_or(std::vector<Models::Avatar>{});

    if (res.PlayerData)
        SetPlayerData(Bounds::Bounded(*res.PlayerData));
    else
        Log::Warning("The authentication reply has no player data; the stored profile stays as it was");

    if (res.ServerCurrentDateTimeString)
        ServerTimeManager::Initialize(*res.ServerCurrentDateTimeString, requestRequiredTime);
    else
        Log::Warning("The authentication reply has no server time; the clock offset stays as it was");

    const std::vector<Models::AdNetwork> adNetworks = configs.AdNetworksInOrder.value_or(std::vector<Models::AdNetwork>{});
    if (AdNetworksInitialize) {
        AdNetworksInitialize(adNetworks);
    } else {
        Services::AdNetworksInit::Initialize(adNetworks);
        if (Engine::World* world = GetWorld())
            Services::RewardedAdManager::Build(*world);
    }

    if (InternetConnectionManager* internet = InternetConnectionManager::Instance()) {
        if (configs.CheckInternetConnection)
            internet->Initialize(Bounds::Bounded(*configs.CheckInternetConnection));
        else
            Log::Warning("The authentication reply has no internet-check settings; the built-in ones stay");
    }

    // A reply can also arrive while another screen is active; the data above is then refreshed,
    // but the player is not pulled into the menu.
    if (OnLoadingScreen()) {
        UpdateLoadingStatus("authenticated", 100);
        if (LoadingScreen::Instance())
            LoadingScreen::Instance()->GotoMenu();
    }
}

// Overwrites each of these values. A missing name or email is written as empty text, so an earlier
// one does not linger.
void AuthenticationManager::SetPlayerData(const Models::PlayerDataAfterAuthenticate& playerData) {
    PlayerPreferences::SetPlayerID(playerData.PlayerID);
    PlayerPreferences::SetPlayerAvatar(playerData.AvatarID);
    PlayerPreferences::SetUsername(playerData.Username.value_or(std::string()));
    PlayerPreferences::SetCoin(playerData.Coin);
    PlayerPreferences::SetTrophy(playerData.Trophy);
    PlayerPreferences::SetEmail(playerData.Email.value_or(std::string()));
}

} // namespace Quillmere::Account
