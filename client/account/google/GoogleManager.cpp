/*
 * Carries a Google sign-in from the button press to the stored address. The platform's result
 * comes back to OnAuthenticationFinished, which signs out, puts the address in the static email
 * and after a short delay has SavePlayerDataOnServer send it; the server's reply then decides what
 * is stored and which button shows. The asynchronous callbacks hold a handle, not a raw pointer,
 * because this manager may be gone when they run. A fault, a cancellation or a missing address
 * ends in ShowError instead.
 */
#include "client/account/google/GoogleManager.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/transport/request/RequestSender.h"
#include "client/account/google/GoogleUIManager.h"
#include "client/common/ScreenId.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/support/InputRecorder.h"
#include "engine/support/Log.h"
#include "messages/ConnectionMessages.h"
#include "platform/Services.h"

namespace Quillmere::Account {
namespace {

// The stored address outlives the menu: a reply that arrives after the menu is gone still records it.
void StoreEmail(bool hasData) {
    // Storing reads the static email, so that must already hold the new address when hasData is
    // true.
    if (hasData)
        PlayerPreferences::SetEmail(GoogleManager::email);
    else
        PlayerPreferences::DeleteEmail();
}

} // namespace

// Judged from the address stored on this device alone; no request is sent.
bool GoogleManager::HasGoogleDataOnServer() {
    return !PlayerPreferences::Email().empty();
}

void GoogleManager::Awake() {
    Slot::Register(this);
    if (googleUIManager)
        googleUIManager->InitUI(HasGoogleDataOnServer());
}

void GoogleManager::OnDestroy() {
    Slot::Clear(this);
}

void GoogleManager::OnSignInWithGoogleButtonClick() {
    SignInWithGoogle();
}

void GoogleManager::SignInWithGoogle() {
    Platform::GoogleSignIn* signIn = Platform::Services::Current().SignIn;
    if (!signIn) {
        Log::Error("GoogleManager > no Google sign-in on this device");
        Invoke("ShowError", StepDelaySeconds, [this] { ShowError(); });
        return;
    }
    // One attempt at a time: a second press while the Google dialog is open would start a second one.
    if (signingIn) {
        Log::Debug("GoogleManager > a sign-in is already running");
        return;
    }
    // Filled once and static, so a manager created later reuses it, including the web client id of
    // the first.
    if (!configuration)
        configuration = Platform::GoogleSignInConfiguration{webClientId, true, true, false};
    signIn->SetConfiguration(*configuration);
    // Set before SignIn is called: were the callback to run inside that call, setting it
    // afterwards would leave it true and block later presses.
    signingIn = true;
    const Engine::Handle<Engine::Component> self = GetHandle();
    // When the manager is gone the result is dropped: nothing is stored or sent, and only the
    // Google session is closed.
    signIn->SignIn([self](const Platform::GoogleSignInResult& result) {
        if (auto* manager = static_cast<GoogleManager*>(self.Get()))
            manager->OnAuthenticationFinished(result);
        else if (Platform::GoogleSignIn* lateSignIn = Platform::Services::Current().SignIn)
            lateSignIn->SignOut();
    });
}

void GoogleManager::OnAuthenticationFinished(const Platform::GoogleSignInResult& result) {
    signingIn = false;
    Log::Debug("GoogleManager > OnAuthenticationFinished");
    if (Platform::GoogleSignIn* signIn = Platform::Services::Current().SignIn)
        signIn->SignOut();

    switch (result.Outcome) {
    case Platform::GoogleSignInOutcome::Faulted:
        Log::Debug("GoogleManager > task.IsFaulted");
        if (result.InnerError)
            Log::Debug(std::string("Got Error: ") + Platform::GoogleSignInStatusCodeName(result.InnerError->Status) + " " +
                       result.InnerError->Message);
        else
            Log::Debug("Got Unexpected Exception?!?" + result.FailureText);
        Invoke("ShowError", StepDelaySeconds, [this] { ShowError(); });
        return;
    case Platform::GoogleSignInOutcome::Cancelled:
        Log::Debug("GoogleManager > task.IsCanceled");
        Invoke("ShowError", StepDelaySeconds, [this] { ShowError(); });
        return;
    case Platform::GoogleSignInOutcome::Succeeded:
        break;
    }

    // A success without a User yields an empty string and takes the same error path as an empty
    // address.
    const std::string address = result.User ? result.User->Email : std::string();
    Log::Debug("Got Result from Google. Email: " + address);
    if (address.empty()) {
        // An account without an address cannot be linked; the server would record an empty one.
        Log::Warning("GoogleManager > the Google account gave no e-mail address");
        Invoke("ShowError", StepDelaySeconds, [this] { ShowError(); });
        return;
    }
    // The address identifies the player; a session recording keeps it out from here on.
    Engine::InputRecorder::KeepOutOfRecording(address);
    // Set before the delayed step, which reads it for the request; StoreEmail reads it again when
    // the reply arrives.
    email = address;
    Invoke("SavePlayerDataOnServer", StepDelaySeconds, [this] { SavePlayerDataOnServer(); });
}

void GoogleManager::ShowError() {
    if (Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance())
        dialog->ShowMessageWithCloseButton(SignInErrorDialogKey, nullptr, {});
    else
        Log::Warning("No dialog on this screen for the Google sign-in error");
}

void GoogleManager::SavePlayerDataOnServer() {
    Models::LoginWithGoogleRequest request;
    request.Email = email;
    const Engine::Handle<Engine::Component> self = GetHandle();
    Networking::RequestSender::Send(request,
        [self](std::shared_ptr<Models::LoginWithGoogleResponse> res) {
            // Only the first result changes the stored address and the buttons here; a changed
            // device ID instead leaves the menu for the loading screen, where the client starts
            // again.
            switch (res->Result) {
            case Models::LoginWithGoogleResponseResult::EmailSetForThisUser:
                if (auto* manager = static_cast<GoogleManager*>(self.Get()))
                    manager->UpdateStoredEmail(true);
                else
                    StoreEmail(true);
                break;
            case Models::LoginWithGoogleResponseResult::PlayerDeviceIDChanged:
                LoadScreen(ScreenId::Loading);
                break;
            }
        },
        [self] {
            if (auto* manager = static_cast<GoogleManager*>(self.Get()))
                manager->UpdateStoredEmail(false);
            else
                StoreEmail(false);
        });
}

// The preference is updated first, so a manager built without a googleUIManager still records the
// change and merely skips the buttons.
void GoogleManager::UpdateStoredEmail(bool hasData) {
    StoreEmail(hasData);
    if (!googleUIManager)
        return;
    if (hasData)
        googleUIManager->SetSignedInUI();
    else
        googleUIManager->SetSignedOutUI();
}

} // namespace Quillmere::Account
