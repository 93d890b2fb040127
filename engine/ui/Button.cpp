/*
 * Refuses a click on an inactive button, and counts it before listeners run.
 */
#include "engine/ui/Button.h"

namespace Quillmere::Engine {

bool Button::Click() {
    if (!interactable || !IsActiveAndEnabled())
        return false;
    ++clickCount;
    onClick.Invoke();
    return true;
}

} // namespace Quillmere::Engine
