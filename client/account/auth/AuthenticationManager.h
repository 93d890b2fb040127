#pragma once
// The authentication steps of the loading screen: settle the first language from the player's location,
// ask a Google Play player once to accept the privacy policy, authenticate the device, store the basic
// profile and start what depends on it (server clock, advert mediation, internet check), then enter the
// main menu.

#include "engine/time/Clock.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "messages/ConnectionMessages.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillmere::Account {

class AuthenticationManager : public Engine::Component {
public:
    static constexpr const char* AcceptedGooglePlayPolicyKey = "AcceptedGooglePlayPolicy";
    // A server that accepts the connection but never answers the authentication is given up on after this
    // long: the connection is treated as lost, and the reconnect that follows authenticates again.
    static constexpr float AuthenticateTimeoutSeconds = 15;

    using AdNetworksInitHook = std::function<void(const std::vector<Models::AdNetwork>& adNetworksInOrder)>;

    // The build's store, read process-wide; copied from `market` when a manager is created.
    static Models::Market Market;
    // The first manager created that still lives; while none is registered, the one on the current screen
    // (also an inactive one), found by FindOnScreen. A later manager stays unregistered on its screen.
    static AuthenticationManager* FindOnScreen();
    using Slot = Engine::SingletonSlot<AuthenticationManager, Engine::SingletonPolicy::KeepFirstIgnoreLater,
        &AuthenticationManager::FindOnScreen>;
    static AuthenticationManager* Instance() { return Slot::Instance(); }
    // Replaces the start of advert mediation with the server's network order (tests); unset, the
    // networks are initialised and the process's advert manager is built.
    static AdNetworksInitHook AdNetworksInitialize;

    explicit AuthenticationManager(Models::Market market = Models::Market::CafeBazaar) : market(market) {}

    Models::Market GetMarket() const { return market; }
    void SetMarket(Models::Market value);

    // Called by the connection lifecycle when the connection is up on the loading screen.
    void StartAuthenticationProcess();
    void StartGooglePlayPolicyProcess();
    // Sends the authentication request.
    void Authenticate();
    // The policy popup's accept button: authenticates at once, or, when the connection was closed while the
    // player read the policy, connects again (and the connection's arrival authenticates).
    void OnPolicyAccepted();
    void AfterSuccessfullAuthentication(const Models::AuthenticateResponse& res, Engine::Duration requestRequiredTime);
    static void SetPlayerData(const Models::PlayerDataAfterAuthenticate& playerData);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnAuthenticateResponse(const std::shared_ptr<Models::AuthenticateResponse>& res, Engine::DateTime sendTime);
    void OfferUpdate(const std::shared_ptr<Models::AuthenticateResponse>& res, Engine::DateTime sendTime, bool isForce);
    Engine::Routine GiveUpUnanswered();

    Models::Market market;
    Engine::RoutineHandle authenticateWait;
};

} // namespace Quillmere::Account
