/*
 * Swaps the picture on every call but plays an animation only when the state really changes, so
 * activating the shown page's button again does not repeat its pop. Buttons start inactive, so a
 * first Deactivate only sets the picture.
 */
#include "client/menu/shell/MenuFooterButton.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"

#include <utility>

namespace Quillmere::Menu {

void MenuFooterButton::Activate(Engine::SpriteRef activeSprite) {
    if (views.Picture)
        views.Picture->SetSprite(std::move(activeSprite));
    if (!isActive) {
        isActive = true;
        if (views.Animator)
            views.Animator->Play("Activate");
    }
}

void MenuFooterButton::Deactivate(Engine::SpriteRef deactiveSprite) {
    if (views.Picture)
        views.Picture->SetSprite(std::move(deactiveSprite));
    if (isActive) {
        isActive = false;
        if (views.Animator)
            views.Animator->Play("Deactivate");
    }
}

} // namespace Quillmere::Menu
