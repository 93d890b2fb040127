#include "client/match/dice/Dice.h"

#include "client/match/board/MatchAudio.h"
#include "client/match/controller/GameplayController.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/support/Random.h"
#include "engine/ui/Image.h"

namespace Quillmere::Match {

void Dice::Awake() {
    // The first die keeps its face while a lock hides it, so that it comes back showing its value.
    views.dice1Anim->SetKeepStateOnDisable(true);
    audioS.SetOutput(MatchAudio::SfxGroup());
    IsActivatingDice1TaskRunning = false;
}

void Dice::Roll(int diceNum1, int diceNum2, int boosterChargeAmount, bool isPlayerBack) {
    boosterChargeAmountAfterRolling = boosterChargeAmount;
    // A player-back rest still waiting holds older values than these: left running, it would roll them over
    // the new ones when it ends, and the pawn would walk by a die the server no longer has.
    StopRoutine(playerBackRest);
    Engine::RoutineHandle roll = StartRoutine(RollRoutine(diceNum1, diceNum2, isPlayerBack));
    if (isPlayerBack)
        playerBackRest = roll;
}

Engine::Routine Dice::RollRoutine(int diceNum1, int diceNum2, bool isPlayerBack) {
    if (isPlayerBack) {
        nums = {diceNum1, diceNum2};
        views.mainAnim->Play(RestState);
        isRolling = false;
        canClick = false;
        co_await Engine::WaitMilliseconds(PlayerBackRestMilliseconds);
    }
    // NOTE: a roll asked for while another one animates is dropped with its values; the next end-of-move
    // data brings fresh ones.
    if (isRolling)
        co_return;
    isRolling = true;
    nums = {diceNum1, diceNum2};
    views.mainAnim->Play(RollState);
    PlayFace(views.dice1Anim, diceNum1);
    PlayFace(views.dice2Anim, diceNum2);
    PlayDiceSfx();
}

void Dice::PlayFace(Engine::Animator* anim, int value) {
    if (!anim)
        return;
    const std::string state = FaceState(value);
    if (!anim->HasState(state)) {
        // The server's value has no face: the die keeps what it shows, and the roll goes on.
        Log::Error("Dice>Roll: no face for the value " + std::to_string(value) + " on " + SideName(views.thisSide) +
                   "; the die keeps its face");
        return;
    }
    anim->Play(state);
}

void Dice::PlayDiceSfx() {
    auto* manager = MatchAudio::Manager();
    if (!manager)
        return;
    audioS.PlayOneShot(Engine::Random::Range(0, 2) == 0 ? manager->diceRoll1 : manager->diceRoll2);
}

void Dice::EndRoll() {
    if (views.thisSide == Side::Down) {
        views.mainAnim->Play(SelectableState);
        canClick = true;
    }
    // A copy: the next roll must not change the values the booster check works on.
    const std::array<int, 2> values = nums;
    if (auto* controller = GameplayController::Instance())
        controller->CheckBoosterDice(views.thisSide, values, boosterChargeAmountAfterRolling);
    isRolling = false;
}

void Dice::Clicked(int id) {
    Log::Warning("Dice>Clicked: " + std::string(SideName(views.thisSide)) + " " + std::to_string(id));
    if (id != 0 && id != 1)
        return;
    if ((id == 0 && dice1Deactive) || !canClick) {
        // Until the first roll the board gives no other sign that taps wait for the dice.
        const bool beforeFirstRoll = nums[0] == 0 && nums[1] == 0 && !isRolling;
        if (views.thisSide == Side::Down && beforeFirstRoll)
            views.mainAnim->Play(NotYetState);
        return;
    }
    canClick = false;
    views.mainAnim->Play(id == 0 ? SelectedLeftState : SelectedRightState);
    if (auto* controller = GameplayController::Instance())
        controller->DiceClicked(views.thisSide, nums, id);
    MatchAudio::PlayOnce(audioS, &Services::AudioManager::chooseDice);
}

void Dice::SetDice1Shown(bool shown) {
    if (!views.dice1Anim)
        return;
    Engine::Node* die = views.dice1Anim->GetNode();
    if (auto* picture = die->GetComponent<Engine::Image>())
        picture->SetEnabled(shown);
    if (Engine::Node* child = die->Child(0))
        if (auto* picture = child->GetComponent<Engine::Image>())
            picture->SetEnabled(shown);
}

Engine::Routine Dice::WaitBeforeDeactivateDice1() {
    // A lock that arrives while the die is being given back takes effect after the give-back.
    co_await Engine::WaitUntil([this] { return !IsActivatingDice1TaskRunning; });
    dice1Deactive = true;
    SetDice1Shown(false);
}

void Dice::DeactiveDice1() { StartRoutine(WaitBeforeDeactivateDice1()); }

void Dice::ActivateDice1() {
    dice1Deactive = false;
    SetDice1Shown(true);
    IsActivatingDice1TaskRunning = false;
}

} // namespace Quillmere::Match
