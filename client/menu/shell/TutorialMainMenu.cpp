/*
 * Runs the tutorial as a small state machine over one button: the first press moves to step two,
 * the second starts the outro. Show resets the state and Next advances it. End starts a routine
 * that waits out the closing clip, starts the search if one was asked for, and hides the view.
 */
#include "client/menu/shell/TutorialMainMenu.h"

#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"

namespace Quillmere::Menu {

void TutorialMainMenu::Awake() {
    Slot::Register(this);
}

void TutorialMainMenu::OnDestroy() {
    Slot::Clear(this);
}

bool TutorialMainMenu::IsShown() const {
    // Stays true during the outro, since the view is hidden only when EndRoutine finishes.
    return views.Animator->GetNode()->ActiveInHierarchy();
}

void TutorialMainMenu::Show(bool isBefore, std::int32_t booster) {
    // An outro still waiting from an earlier showing would otherwise hide the view again and could
    // start a search with the new booster.
    StopRoutine(endRoutine);
    isEnding = false;
    isBeforeMatchmaking = isBefore;
    selectedBooster = booster;
    isStep2 = false;
    views.NextLabel->SetKey("tutor_next");
    // Showing the view plays its first step.
    views.Animator->GetNode()->SetActive(true);
}

void TutorialMainMenu::Next() {
    if (isStep2) {
        End();
        return;
    }
    views.NextLabel->SetKey("tutor_ok");
    views.Animator->Play(Step02State);
    isStep2 = true;
}

void TutorialMainMenu::End() {
    // Presses during the outro change nothing: the search starts once, when the outro is over.
    if (isEnding)
        return;
    isEnding = true;
    endRoutine = StartRoutine(EndRoutine());
}

Engine::Routine TutorialMainMenu::EndRoutine() {
    views.Animator->Play(OutroState);
    co_await Engine::WaitMilliseconds(OutroMilliseconds);
    if (isBeforeMatchmaking && views.StartFindMatch)
        views.StartFindMatch(selectedBooster);
    isStep2 = false;
    isEnding = false;
    views.Animator->GetNode()->SetActive(false);
}

} // namespace Quillmere::Menu
