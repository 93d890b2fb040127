/*
 * Forwards a press of the popup's login button to the current Google manager, or logs an error
 * when there is none.
 */
#include "client/account/google/GLoginPopup.h"

#include "client/account/google/GoogleManager.h"
#include "engine/support/Log.h"

namespace Quillmere::Account {

void GLoginPopup::OnLoginBtn() {
    if (GoogleManager* manager = GoogleManager::Instance())
        manager->OnSignInWithGoogleButtonClick();
    else
        Log::Error("GLoginPopup: no Google manager on this screen");
}

} // namespace Quillmere::Account
