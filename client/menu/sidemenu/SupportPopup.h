#pragma once
// The support popup: the help page, or a support mail filled in with the player's name, the game's
// version, the store and the player's id.

#include "client/services/popups/Popup.h"

#include <string>

namespace Quillmere::Menu {

class SupportPopup : public Services::Popup {
public:
    // Bound to the popup's buttons.
    void OnHelpBtn();
    void OnEmailBtn();

    // The "mailto:" address OnEmailBtn opens.
    static std::string SupportMailAddress();
    // Form-data escaping with blanks as "%20": a "+" typed in the text stays "%2B".
    static std::string MyEscapeURL(const std::string& url);
};

} // namespace Quillmere::Menu
