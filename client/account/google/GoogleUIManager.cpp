/*
 * Shows one of two menu buttons according to whether an address is linked, and names that address
 * on request. InitUI sets the first state, and GoogleManager switches it afterwards when a link
 * request ends.
 */
#include "client/account/google/GoogleUIManager.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"

namespace Quillmere::Account {

void GoogleUIManager::InitUI(bool hasDataOnServer) {
    views.signInButton->SetActive(false);
    views.alreadySignedInButton->SetActive(false);
    if (hasDataOnServer)
        SetSignedInUI();
    else
        SetSignedOutUI();
}

void GoogleUIManager::SetSignedInUI() {
    views.signInButton->SetActive(false);
    views.alreadySignedInButton->SetActive(true);
}

void GoogleUIManager::SetSignedOutUI() {
    views.signInButton->SetActive(true);
    views.alreadySignedInButton->SetActive(false);
}

void GoogleUIManager::OnAlreadySignedInButtonClick() {
    Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance();
    if (!dialog) {
        Log::Warning("No dialog on this screen to name the linked Google account");
        return;
    }
    // The address is read at the press, so the dialog names the one stored now, not the one at
    // menu start.
    dialog->ShowMessageWithCloseButton(SignedInDialogKey, nullptr, {PlayerPreferences::Email()});
}

} // namespace Quillmere::Account
