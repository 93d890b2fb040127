/*
 * Passes a hide request on to the popup it was given, if one is set.
 */
#include "client/services/popups/ClosePopup.h"

#include "client/services/popups/Popup.h"
#include "engine/scene/Node.h"

namespace Quillmere::Services {

void ClosePopup::DisablePopup() {
    if (popup)
        popup->DisablePopup();
}

} // namespace Quillmere::Services
