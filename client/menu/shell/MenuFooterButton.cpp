/*
 * Swaps the button's sprite on every call, but plays the matching animation just when the active
 * flag changes, so deactivating an idle button again does not replay its shrink from the enlarged
 * size.
 */
#include "client/menu/shell/MenuFooterButton.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"

#include <utility>

namespace Quillmere::Menu {

void MenuFooterButton::Activate(Engine::SpriteRef activeSprite) {
    views.Picture->SetSprite(std::move(activeSprite));
    if (!isActive) {
        isActive = true;
        views.Animator->Play("Activate");
    }
}

void MenuFooterButton::Deactivate(Engine::SpriteRef deactiveSprite) {
    views.Picture->SetSprite(std::move(deactiveSprite));
    if (isActive) {
        isActive = false;
        views.Animator->Play("Deactivate");
    }
}

} // namespace Quillmere::Menu
