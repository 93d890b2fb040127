/*
 * Activates the popup's root first and then starts its opening state. A popup without a root is
 * left alone; one without an animator or start state appears without a clip.
 */
#include "client/menu/shell/ShowPopup.h"

#include "client/services/popups/Popup.h"
#include "client/ui/PopupFrame.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace Quillmere::Menu {

void ShowPopup(Services::Popup& popup) {
    Engine::Node* root = popup.Root();
    if (!root)
        return;
    root->SetActive(true);
    auto* animator = root->GetComponent<Engine::Animator>();
    if (animator && animator->HasState(Ui::PopupFrame::StartState))
        animator->Play(Ui::PopupFrame::StartState);
}

} // namespace Quillmere::Menu
