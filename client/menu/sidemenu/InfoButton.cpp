#include "client/menu/sidemenu/InfoButton.h"

#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace Quillmere::Menu {

void InfoButton::Awake() {
    if (views.Bubble)
        views.Bubble->SetActive(false);
}

void InfoButton::OnButtonClick() {
    if (isActivated)
        return;
    if (views.HintLabel)
        views.HintLabel->SetKey(infoTextKey);
    if (views.Bubble)
        views.Bubble->SetActive(true);
    if (views.BubbleAnimator)
        views.BubbleAnimator->SetBool(ActivateFlag, true);
    isActivated = true;
    // An Invoke, not a routine: the hint must go even when the button is hidden meanwhile.
    Invoke("Deactivate", activationTime, [this] { Deactivate(); });
}

void InfoButton::Deactivate() {
    if (views.BubbleAnimator)
        views.BubbleAnimator->SetBool(ActivateFlag, false);
    isActivated = false;
}

} // namespace Quillmere::Menu
