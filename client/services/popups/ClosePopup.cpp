/*
 * Passes the end of a closing animation to the popup it points at, and remaps that pointer when
 * cloned.
 */
#include "client/services/popups/ClosePopup.h"

#include "client/services/popups/Popup.h"
#include "engine/scene/Node.h"

namespace Quillmere::Services {

void ClosePopup::DisablePopup() {
    if (popup)
        popup->DisablePopup();
}

void ClosePopup::OnInstantiated(const Engine::CloneMap& map) { popup = map.Map(popup); }

} // namespace Quillmere::Services
