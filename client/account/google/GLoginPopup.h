#pragma once
// The popup that offers to link a Google account; its login button starts the sign-in.

#include "client/services/popups/Popup.h"

namespace Quillmere::Account {

class GLoginPopup : public Services::Popup {
public:
    // Bound to the popup's login button.
    void OnLoginBtn();
};

} // namespace Quillmere::Account
