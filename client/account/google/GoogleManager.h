#pragma once
// Links a Google account to the player: signs in with Google only to learn the account's address, signs
// out again at once, and tells the server the address. The server records it for this player, or moves
// this device to the player that already owns it, after which the client starts again from the loading
// screen.

#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "platform/signin/GoogleSignIn.h"

#include <optional>
#include <string>
#include <utility>

namespace Quillmere::Account {

class GoogleUIManager;

class GoogleManager : public Engine::Component {
public:
    static constexpr float StepDelaySeconds = 0.1f;
    static constexpr const char* SignInErrorDialogKey = "dialog_popup_google_sign_in_error";

    // The first manager created while none lives.
    using Slot = Engine::SingletonSlot<GoogleManager, Engine::SingletonPolicy::KeepFirstIgnoreLater>;
    static GoogleManager* Instance() { return Slot::Instance(); }
    // The sign-in configuration, built once on first use.
    static inline std::optional<Platform::GoogleSignInConfiguration> configuration;
    // The address of the last successful sign-in.
    static inline std::string email;

    // "Email" is stored and not empty.
    static bool HasGoogleDataOnServer();

    void OnSignInWithGoogleButtonClick();
    void SavePlayerDataOnServer();
    void ShowError();
    void UpdateStoredEmail(bool hasData);

    void Awake() override;
    void OnDestroy() override;

    GoogleManager() = default;
    // The layout hands over the sign-in's web client and the menu's buttons, which the creation step sets up.
    GoogleManager(std::string webClientId, GoogleUIManager* googleUIManager)
        : webClientId(std::move(webClientId)), googleUIManager(googleUIManager) {}

    std::string webClientId;
    GoogleUIManager* googleUIManager = nullptr;

private:
    void SignInWithGoogle();
    void OnAuthenticationFinished(const Platform::GoogleSignInResult& result);

    bool signingIn = false;
};

} // namespace Quillmere::Account
