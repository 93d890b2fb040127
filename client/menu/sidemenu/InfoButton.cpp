#include "client/menu/sidemenu/InfoButton.h"

#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace Quillmere::Menu {

void InfoButton::Awake() {
    views.Bubble->SetActive(false);
}

void InfoButton::OnButtonClick() {
    if (isActivated)
        return;
    views.HintLabel->SetKey(infoTextKey);
    views.Bubble->SetActive(true);
    views.BubbleAnimator->SetBool(ActivateFlag, true);
    isActivated = true;
    // An Invoke, not a routine: the hint must go even when the button is hidden meanwhile.
    Invoke("Deactivate", activationTime, [this] { Deactivate(); });
}

void InfoButton::Deactivate() {
    views.BubbleAnimator->SetBool(ActivateFlag, false);
    isActivated = false;
}

} // namespace Quillmere::Menu
