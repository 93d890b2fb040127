#include "client/account/google/GoogleUIManager.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/support/Log.h"
#include "engine/scene/Node.h"

namespace Quillmere::Account {
namespace {

void SetShown(Engine::Node* node, bool shown) {
    if (node)
        node->SetActive(shown);
}

} // namespace

void GoogleUIManager::InitUI(bool hasDataOnServer) {
    SetShown(views.signInButton, false);
    SetShown(views.alreadySignedInButton, false);
    if (hasDataOnServer)
        SetSignedInUI();
    else
        SetSignedOutUI();
}

void GoogleUIManager::SetSignedInUI() {
    SetShown(views.signInButton, false);
    SetShown(views.alreadySignedInButton, true);
}

void GoogleUIManager::SetSignedOutUI() {
    SetShown(views.signInButton, true);
    SetShown(views.alreadySignedInButton, false);
}

void GoogleUIManager::OnAlreadySignedInButtonClick() {
    Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance();
    if (!dialog) {
        Log::Warning("No dialog on this screen to name the linked Google account");
        return;
    }
    dialog->ShowMessageWithCloseButton(SignedInDialogKey, nullptr, {PlayerPreferences::Email()});
}

} // namespace Quillmere::Account
