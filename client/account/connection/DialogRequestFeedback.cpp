/*
 * Passes the request layer's loading and error calls on to the dialog popup, looking up the live
 * instance on each indicator call so that no pointer outlives a screen change.
 */
#include "client/account/connection/DialogRequestFeedback.h"

#include "client/services/popups/DialogPopupManager.h"

namespace Quillmere::Account {

using Services::DialogPopupManager;

DialogRequestFeedback& DialogRequestFeedback::Shared() {
    static DialogRequestFeedback feedback;
    return feedback;
}

void DialogRequestFeedback::ShowLoading() {
    if (DialogPopupManager* dialog = DialogPopupManager::Instance())
        dialog->EnableLoadingUI();
}

void DialogRequestFeedback::HideLoading() {
    if (DialogPopupManager* dialog = DialogPopupManager::Instance())
        dialog->DisableLoadingUI();
}

// A static call, so no instance is looked up here.
void DialogRequestFeedback::ShowServerError() {
    DialogPopupManager::ShowServerError();
}

} // namespace Quillmere::Account
