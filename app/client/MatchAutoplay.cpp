/*
 * Screen-load events switch this bot on and off and count the matches, while Update does the
 * pressing between them. In a frame it tries the dice first, then the two charged extras, then the
 * result window, and each press goes through one helper that clicks a button component. The dice
 * and the result window keep timers of their own, which add up the frame time and hold a press
 * back until it has been due for a while.
 */
#include "app/client/MatchAutoplay.h"

#include "client/common/ScreenId.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/network/MatchTraffic.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"
#include "engine/support/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Quillmere::App {

using Match::GameplayController;
using Match::Side;

void MatchAutoplay::Start() {
    screenSubscription = Engine::Screens::OnScreenLoaded().Subscribe([this](const std::string& name) { OnScreenLoaded(name); });
}

void MatchAutoplay::OnDestroy() {
    if (screenSubscription)
        Engine::Screens::OnScreenLoaded().Unsubscribe(screenSubscription);
}

// A match counts as finished only when the menu loads straight after the game screen; any other
// screen, or a name without an id, drops it uncounted. With matches at 2, the first return to the
// menu makes finished 1 and the second makes it 2, which quits.
void MatchAutoplay::OnScreenLoaded(const std::string& name) {
    const std::optional<ScreenId> screen = ScreenIdFromName(name);
    if (screen == ScreenId::Game) {
        inMatch = true;
        closePressed = false;
        resultShown = 0;
        diceWait = 0;
        return;
    }
    if (inMatch && screen == ScreenId::MainMenu) {
        inMatch = false;
        ++finished;
        Log::Debug("Autoplay finished match " + std::to_string(finished));
        if (matches > 0 && finished >= matches)
            Engine::Application::Quit(0);
    } else {
        inMatch = false;
    }
}

// Climbs from the node and stops at the first button it meets. If that one is inactive or refuses
// the click the result is false, and no button further up is tried. A null node also gives false.
bool MatchAutoplay::Press(Engine::Node* node, const char* what) {
    for (Engine::Node* at = node; at; at = at->Parent()) {
        if (auto* button = at->GetComponent<Engine::Button>()) {
            if (!at->ActiveInHierarchy() || !button->Click())
                return false;
            Log::Debug(std::string("Autoplay pressed ") + what);
            return true;
        }
    }
    return false;
}

void MatchAutoplay::PlayDice() {
    GameplayController* controller = GameplayController::Instance();
    Match::Dice* dice = controller ? controller->DiceOf(Side::Down) : nullptr;
    // Zeroing the timer here makes it measure unbroken selectable time. With frames of 0.25 s, the
    // first selectable frame reads 0.25 and waits, and the second reads 0.5 and presses.
    if (!dice || controller->gameEnded || !dice->canClick || dice->IsRolling()) {
        diceWait = 0;
        return;
    }
    if (diceWait < ReactionSeconds)
        return;
    // Reset whether or not the press takes, so another try comes a full reaction time later.
    diceWait = 0;
    // The larger die walks further; a locked first die is never pressed.
    const bool firstUsable = !dice->dice1Deactive;
    // Rolls of 5 and 3 pick the first die; 3 and 5, or a tie of 4 and 4, pick the second. A locked
    // first die leads to the second whatever the numbers are.
    const int pick = firstUsable && dice->nums[0] > dice->nums[1] ? 0 : 1;
    Press(dice->GetNode()->Find(pick == 0 ? "Dice1" : "Dice2"), pick == 0 ? "Dice1" : "Dice2");
}

void MatchAutoplay::Update(float dt) {
    // A stored match played back is watched, not played: it ends on the menu by itself.
    if (!inMatch || !IsActiveScreen(ScreenId::Game) || Match::MatchTraffic::Replaying())
        return;
    GameplayController* controller = GameplayController::Instance();
    if (!controller)
        return;
    diceWait += dt;
    PlayDice();

    if (Match::GameplayUi* ui = controller->Ui(Side::Down); ui && !controller->gameEnded) {
        const auto& views = ui->GetViews();
        if (ui->EnergyAmount() >= Match::GameplayUi::MaxEnergy && ui->IsFireButtonShown())
            Press(views.nukeBtn->GetNode(), "the nuke");
        if (ui->BoosterLimit() > 0 && ui->BoosterChargedAmount() >= ui->BoosterLimit() && views.boosterImage)
            Press(views.boosterImage->GetNode(), "the booster card");
    }

    Match::TopCanvas* canvas = Match::TopCanvas::Instance();
    Match::EndGameWinodw* window = canvas ? canvas->EndWindow() : nullptr;
    // This stands outside the gameEnded test above, because the window has to be closed after the
    // match is over. closePressed takes the result of the press, so a refused click is repeated
    // next frame and a successful one holds until the game screen loads again.
    if (window && window->IsOpen() && !closePressed && window->GetViews().closeButton) {
        resultShown += dt;
        if (resultShown >= ResultReadSeconds)
            closePressed = Press(window->GetViews().closeButton, "close on the result window");
    }
}

} // namespace Quillmere::App
