#pragma once
// One side's pair of dice: animates the values the server rolled, lets the local player pick one of the
// two, and reports the pick to the match controller. The first die can be taken away for a while by the
// opponent's dice-lock booster.

#include "client/match/network/Side.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <array>
#include <string>

namespace Quillmere::Engine {
class Animator;
class Image;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class Dice : public Engine::Component {
public:
    static constexpr const char* RestState = "Dice_Def";
    static constexpr const char* RollState = "Dice_Roll";
    // A die's face state is this prefix followed by the value in decimal ("Dice_Roll_4").
    static constexpr const char* FaceStatePrefix = "Dice_Roll_";
    static constexpr const char* SelectableState = "Dice_Selectable";
    static constexpr const char* SelectedLeftState = "Dice_Selected_Left";
    static constexpr const char* SelectedRightState = "Dice_Selected_Right";
    // A tap on the local pair before its first roll: a short shake, so the tap is seen to have landed.
    static constexpr const char* NotYetState = "Dice_Not_Yet";
    // The name of the roll clip's event that calls EndRoll.
    static constexpr const char* EndRollEvent = "EndRoll";
    static constexpr int PlayerBackRestMilliseconds = 1500;

    // The configured fields, handed over by the layout before the pair goes live.
    struct Views {
        Side thisSide = Side::Down;
        Engine::Animator* mainAnim = nullptr;
        // The first die's animator sits on the first die's node; that node's picture and the picture of its
        // first child are what a lock hides.
        Engine::Animator* dice1Anim = nullptr;
        Engine::Animator* dice2Anim = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "Dice");
        views = value;
    }
    const Views& GetViews() const { return views; }
    Side ThisSide() const { return views.thisSide; }

    static std::string FaceState(int value) { return FaceStatePrefix + std::to_string(value); }

    // nums[0] is the first die, nums[1] the second.
    std::array<int, 2> nums{};
    // The first die is locked (hidden).
    bool dice1Deactive = false;
    // The first die is about to be given back; a pending lock waits for this to clear.
    bool IsActivatingDice1TaskRunning = false;
    // The pair accepts one pick.
    bool canClick = false;
    // The booster charge the server reported with these values; handed on at the end of the roll.
    int boosterChargeAmountAfterRolling = 0;

    bool IsRolling() const { return isRolling; }

    void Roll(int diceNum1, int diceNum2, int boosterChargeAmountAfterRolling, bool isPlayerBack);
    // Fired by the roll clip when it ends.
    void EndRoll();
    void Clicked(int id);
    void PlayDiceSfx();
    Engine::Routine WaitBeforeDeactivateDice1();
    void DeactiveDice1();
    void ActivateDice1();

    const Engine::AudioSource& AudioS() const { return audioS; }

    void Awake() override;

private:
    Engine::Routine RollRoutine(int diceNum1, int diceNum2, bool isPlayerBack);
    // Plays a die's face state, or logs and leaves the die as it is when the layout has no face for it.
    void PlayFace(Engine::Animator* anim, int value);
    void SetDice1Shown(bool shown);

    Views views;
    Engine::AudioSource audioS{"Dice"};
    bool isRolling = false;
    // The rest of the last player-back, while it waits; any later roll stops it.
    Engine::RoutineHandle playerBackRest;
};

} // namespace Quillmere::Match
