/*
 * Runs the timed banners and the last-seconds countdown over the board, and the buttons that
 * resign, hide the scenery or leave after the result. A show method only starts a routine and
 * returns; the routine switches a node on, waits and switches it off. The ten-second path chains:
 * warning banner, then digits, then end banner. The nodes come from the views, so these must be
 * set before a banner is shown.
 */
#include "client/match/hud/TopCanvas.h"

#include "client/match/controller/GameplayController.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace Quillmere::Match {

void TopCanvas::Awake() {
    Slot::Register(this);
}

void TopCanvas::Start() {
    if (Engine::World* world = GetWorld())
        trees = world->ScreenRoot().Find(TreesName);
}

void TopCanvas::OnDestroy() {
    Slot::Clear(this);
}

Engine::Routine TopCanvas::ShowFor(Engine::Node* banner, int milliseconds) {
    if (!banner)
        co_return;
    // A handle is kept across the wait instead of the pointer, so a banner destroyed in the
    // meantime is skipped.
    Engine::NodeHandle handle = banner->GetHandle();
    banner->SetActive(true);
    co_await Engine::WaitMilliseconds(milliseconds);
    if (Engine::Node* shown = handle.Get())
        shown->SetActive(false);
}

void TopCanvas::ShowStartAnim() {
    StartRoutine(ShowFor(views._startAnim, StartBannerMilliseconds));
}

void TopCanvas::Show30sAnim() {
    StartRoutine(ShowFor(views._30SecAnim, Banner30Milliseconds));
}

void TopCanvas::Show10sAnim() {
    StartRoutine(Show10sRoutine());
}

Engine::Routine TopCanvas::Show10sRoutine() {
    if (views._10secAnim)
        views._10secAnim->SetActive(true);
    co_await Engine::WaitMilliseconds(1000);
    // The digits start one second into the banner: 1 s plus nine digits of 1 s brings the end
    // banner up 10 s after the warning.
    StartCountDown();
    co_await Engine::WaitMilliseconds(1000);
    if (views._10secAnim)
        views._10secAnim->SetActive(false);
}

void TopCanvas::StartCountDown() {
    StartRoutine(CountDownRoutine());
}

Engine::Routine TopCanvas::CountDownRoutine() {
    Engine::TextLabel* text = views._countDownTxt;
    if (text) {
        text->GetNode()->SetActive(true);
        for (int i = 9; i >= 1; --i) {
            text->SetText(std::to_string(i));
            text->SetAlpha(0);
            // Each digit takes 700 + 300 = 1000 ms: 0.3 s fading in, 0.4 s standing, 0.3 s fading
            // out.
            Engine::Tween::Fade(*text, 1, 0.3f);
            co_await Engine::WaitMilliseconds(700);
            Engine::Tween::Fade(*text, 0, 0.3f);
            co_await Engine::WaitMilliseconds(300);
        }
    } else {
        // Without a label the same nine seconds pass, so the end banner keeps its moment.
        co_await Engine::WaitMilliseconds(9000);
    }
    ShowEndAnim();
}

void TopCanvas::ShowEndAnim() {
    StartRoutine(ShowFor(views._endAnim, EndBannerMilliseconds));
}

void TopCanvas::ResignBtn() {
    auto* dialog = Services::DialogPopupManager::Instance();
    if (!dialog)
        return;
    dialog->ShowMessageWithOkNoButtons(ResignKey, [] {
        if (GameplayNetwork* network = GameplayNetwork::Instance())
            network->Resign();
    });
}

void TopCanvas::CloseBtn() {
    // The outro would restart on a second press; the screen is left once.
    if (closing)
        return;
    closing = true;
    StartRoutine(CloseRoutine());
}

Engine::Routine TopCanvas::CloseRoutine() {
    if (views.endWindow->GetViews().animator)
        views.endWindow->GetViews().animator->Play(EndGameWinodw::OutroState);
    // The wait outlasts the 0.5 s outro clip, so the window has gone before the menu is asked for.
    co_await Engine::WaitMilliseconds(CloseMilliseconds);
    if (GameplayController* controller = GameplayController::Instance())
        controller->GotoMainMenu();
}

void TopCanvas::OnToggleTreesBtn() {
    if (trees)
        trees->SetActive(!trees->ActiveSelf());
}

} // namespace Quillmere::Match
