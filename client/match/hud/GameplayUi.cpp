/*
 * Keeps the shown health, nuke charge and booster charge of one side and animates the HUD towards
 * them. Changes made during play start routines that wait out a delay and then move texts and
 * bars, while SetEnergy and SetBooster put a known state in place without waiting. Clicks check
 * the stored charge, empty it and pass the action to GameplayController; the charge counters are
 * therefore also the guard against a second use. The views must be set before Awake, which already
 * dereferences some of them.
 */
#include "client/match/hud/GameplayUi.h"

#include "client/match/controller/GameplayController.h"
#include "client/match/towers/DamageAndReviveEffect.h"
#include "client/services/audio/AudioManager.h"
#include "client/services/pictures/AvatarManager.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <string>

namespace Quillmere::Match {
namespace {

// Colours of the trailing bar behind the health bar: red marks health just lost, white marks
// health about to be regained.
constexpr Engine::Color TrailAfterDamage{0.9f, 0.15f, 0.15f, 1};
constexpr Engine::Color TrailAfterHeal{1, 1, 1, 1};

Services::AudioManager* Audio() { return Services::AudioManager::Instance(); }

// Moves a bar to a fraction from 0 to 1, at once when seconds is zero or less. The bar's running
// tween is killed first; otherwise an older one would go on pulling the bar to its outdated
// target.
void FillTo(Engine::Image* image, float amount, float seconds) {
    if (!image)
        return;
    Engine::Tween::Kill(*image->GetNode());
    if (seconds <= 0)
        image->SetFillAmount(amount);
    else
        Engine::Tween::Fill(*image, amount, seconds);
}

} // namespace

void GameplayUi::Awake() {
    if (Services::AudioManager* audio = Audio())
        audioS.SetOutput(audio->sfxMixer);
    audioS.SetVolume(0.1f);
    healthAmount = 100;
    views.x->SetActive(false);
    views.x2->SetActive(false);
}

void GameplayUi::SetPlayer(const std::string& name, std::int32_t avatar) {
    views.usernameTxt->SetText(name);
    if (auto* avatars = Services::AvatarManager::Instance(); avatars)
        avatars->SetAvatarImage(views.avatarImg, avatar);
}

Engine::Node* GameplayUi::HealthTarget() const {
    return views.healthFill->GetNode();
}

Engine::Node* GameplayUi::BoosterTarget() const {
    return views.boosterImage->GetNode();
}

// False on a side without a fire button, and also when the button is active but one of its parents
// is not.
bool GameplayUi::IsFireButtonShown() const {
    return views.nukeBtn && views.nukeBtn->GetNode()->ActiveInHierarchy();
}

// ---- Health ----

void GameplayUi::SetHealth(int finalAmount, int amount, int delayMilis, bool isHeal, bool isPlayerBack) {
    // finalAmount is the health to end on, and amount is the size of the change, given as a
    // positive number for damage and heal alike. Each call starts its own routine, so calls with
    // different delays can overlap.
    StartRoutine(SetHealthRoutine(finalAmount, amount, delayMilis, isHeal, isPlayerBack));
}

void GameplayUi::Pop(Engine::Node* popTemplate, const std::string& text) {
    if (!popTemplate)
        return;
    // The number is placed beside the HUD node rather than under it when there is a parent; a HUD
    // at the root holds it itself.
    Engine::Node* parent = GetNode()->Parent() ? GetNode()->Parent() : GetNode();
    Engine::Node* pop = Engine::Node::Instantiate(*popTemplate, parent);
    Engine::Vec3 at = views.healthTxt->GetNode()->WorldPosition();
    // The lower side shifts the number by +2 in x, the upper side by -2.
    at.x += views.side == Side::Down ? PopOffsetX : -PopOffsetX;
    pop->SetWorldPosition(at);
    pop->SetActive(true);
    if (auto* effect = pop->GetComponent<DamageAndReviveEffect>()) {
        // The opponent's health stands at the top of the screen.
        if (views.side == Side::Up)
            effect->rise = -DamageAndReviveEffect::RiseY;
        effect->Set(text);
    }
}

// Takes one of three paths after the delay: a returning player's health is set straight away, a
// heal moves the trailing bar first, and damage moves the main bar first. healthAmount changes
// only after the pause in the last two, so HealthAmount() trails the text by 300 ms.
Engine::Routine GameplayUi::SetHealthRoutine(int finalAmount, int amount, int delayMilis, bool isHeal,
    bool isPlayerBack) {
    if (delayMilis > 0)
        co_await Engine::WaitMilliseconds(delayMilis);
    // Restoring a state is not an event in the match, so there is no sound, floating number or
    // pause.
    if (isPlayerBack) {
        healthAmount = finalAmount;
        views.healthTxt->SetText(std::to_string(finalAmount));
        FillTo(views.healthFill, finalAmount * 0.01f, 0.02f);
        co_return;
    }
    if (isHeal) {
        if (Services::AudioManager* audio = Audio())
            audioS.PlayOneShot(audio->heal);
        // A heal at full health changes nothing; a floating "+0" would only puzzle the player.
        if (amount > 0)
            Pop(views.healPopTemplate, "+" + std::to_string(amount));
        views.healthFillDown->SetColor(TrailAfterHeal);
        // The trailing bar jumps ahead and the main bar climbs after it. From 60 with a heal of
        // 10, the trail stands at 0.7 at once, and after the pause the main bar fills to 0.7 in 10
        // * 0.02 = 0.2 s.
        FillTo(views.healthFillDown, (healthAmount + amount) * 0.01f, 0);
        views.healthTxt->SetText(std::to_string(finalAmount));
        co_await Engine::WaitMilliseconds(HealthPauseMilliseconds);
        healthAmount = finalAmount;
        FillTo(views.healthFill, finalAmount * 0.01f, amount * HealthSecondsPerPoint);
        co_return;
    }
    Pop(views.damagePopTemplate, "-" + std::to_string(amount));
    // Damage works the other way round: from 70 with a hit of 15 the main bar drops to 0.55 at
    // once and the trail stays at 0.7. The floor of 0 keeps a hit larger than the remaining health
    // from giving a negative fill.
    FillTo(views.healthFill, std::max(0, healthAmount - amount) * 0.01f, 0);
    views.healthFillDown->SetColor(TrailAfterDamage);
    views.healthTxt->SetText(std::to_string(finalAmount));
    co_await Engine::WaitMilliseconds(HealthPauseMilliseconds);
    healthAmount = finalAmount;
    const float seconds = amount * HealthSecondsPerPoint;
    // Both bars go to finalAmount over the same time. The main bar is normally there already, so
    // what the player sees is the trail shrinking, 0.3 s for 15 points.
    FillTo(views.healthFill, finalAmount * 0.01f, seconds);
    FillTo(views.healthFillDown, finalAmount * 0.01f, seconds);
}

// ---- Energy ----

void GameplayUi::ShowFireButton() {
    if (!views.nukeBtn)
        return;
    views.nukeBtn->GetNode()->SetActive(true);
    views.nukeBtn->Play("Booster_BTN_Activation");
}

void GameplayUi::ShowEnergy(float seconds) {
    views.nukeTxt->SetText(std::to_string(energyAmount) + "/3");
    // Three steps of 0.333 give 0.999, which reads as a full bar.
    FillTo(views.nukeFill, energyAmount * EnergyStep, seconds);
}

void GameplayUi::AddEnergy(int delayMilis) {
    StartRoutine(AddEnergyRoutine(delayMilis));
}

// The charge is read after the delay, so several pending calls add up instead of overwriting each
// other. Going from 0 to 1 reports the nuke as ready and shows the local fire button; going from 2
// to 3 shows the hand hint. A call at 3 leaves the charge at 3 and shows the hint again.
Engine::Routine GameplayUi::AddEnergyRoutine(int delayMilis) {
    if (delayMilis > 0)
        co_await Engine::WaitMilliseconds(delayMilis);
    GameplayController* controller = GameplayController::Instance();
    const int before = energyAmount;
    energyAmount = std::min(before + 1, MaxEnergy);
    if (before >= MaxEnergy) {
        if (IsLocal() && controller)
            controller->ShowHandForNuke();
    } else {
        if (before == 0) {
            if (controller)
                controller->NukeReady(views.side);
            if (IsLocal())
                ShowFireButton();
        }
        if (energyAmount == MaxEnergy && IsLocal() && controller)
            controller->ShowHandForNuke();
    }
    ShowEnergy(0.2f);
    // Uses the charge after the addition: the first sound for 1 and 2, the second for 3, including
    // a call that found it already full.
    if (Services::AudioManager* audio = Audio())
        audioS.PlayOneShot(energyAmount < MaxEnergy ? audio->nukeFill1 : audio->nukeFill2);
}

// Puts a known charge in place, cut to 3, without the sound or hand hint of AddEnergy. Zero leaves
// the fire button as it is, since only a positive charge touches it.
void GameplayUi::SetEnergy(int value) {
    energyAmount = std::min(value, MaxEnergy);
    if (energyAmount > 0) {
        if (GameplayController* controller = GameplayController::Instance())
            controller->NukeReady(views.side);
        if (IsLocal())
            ShowFireButton();
    }
    ShowEnergy(0.02f);
}

// Clears the counter and bar only: no shot is fired, no sound is played, and the fire button is
// left alone.
void GameplayUi::EmptyEnergy() {
    energyAmount = 0;
    views.nukeTxt->SetText("0/3");
    FillTo(views.nukeFill, 0, 0.3f);
}

void GameplayUi::ShootNukeClicked() {
    Log::Debug(">>>>>>>>>>>>ShootNukeClicked");
    if (energyAmount <= 0)
        return;
    if (views.nukeBtn)
        views.nukeBtn->Play("Booster_BTN_Outro");
    // Called before energyAmount is cleared, so the controller can still read the charge being
    // spent through EnergyAmount(). Clearing it first would show it 0.
    if (GameplayController* controller = GameplayController::Instance())
        controller->UseNuke();
    views.nukeTxt->SetText("0/3");
    energyAmount = 0;
    FillTo(views.nukeFill, 0, 0.2f);
    if (Services::AudioManager* audio = Audio())
        audioS.PlayOneShot(audio->nukeShot);
}

void GameplayUi::EnableDiceClicked() {
    views.x2->SetActive(true);
}

void GameplayUi::DisableDiceClicked() {
    views.x2->SetActive(false);
}

// ---- Booster card ----

void GameplayUi::ShowBoosterText() {
    views.boosterTxt->SetText(std::to_string(boosterAmount) + "/" + std::to_string(boosterLimit));
}

// Starts the card for a booster with an empty charge. Call it before SetBooster, which compares
// its value with the limit stored here. dice is a zero-based index into diceSprites; one outside
// the list keeps the current picture.
void GameplayUi::SetBoosterUi(int dice, int limit, std::int32_t ID) {
    if (dice >= 0 && dice < static_cast<int>(views.diceSprites.size()))
        views.boosterDiceImg->SetSprite(views.diceSprites[static_cast<std::size_t>(dice)]);
    else
        Log::Warning("GameplayUi: no die picture for booster die " + std::to_string(dice));
    boosterLimit = limit;
    boosterAmount = 0;
    ShowBoosterText();
    const Services::ResourcesStaticData* pictures = Services::ResourcesStaticData::Instance();
    Engine::SpriteRef picture = pictures ? pictures->GetBoosterSprite(ID, true, true) : nullptr;
    if (!picture) {
        // The switched-off picture rather than an empty panel or the last match's booster.
        Log::Warning("GameplayUi: no picture for booster " + std::to_string(ID) +
                     (pictures ? "" : ": the screen has no booster pictures"));
        picture = views.boosterInactiveSprite;
    }
    views.boosterImage->SetSprite(std::move(picture));
}

void GameplayUi::AddBooster() {
    // Raised at once: the controller's charging loop reads the shown charge after each call.
    ++boosterAmount;
    if (Services::AudioManager* audio = Audio())
        audio->PlayBoosterCharge();
    StartRoutine(AddBoosterRoutine());
}

// Waits for the charge effect's flight, then shows the total as it stands at that moment. With a
// limit of 6 and two quick calls from 5, the amount is 7 until the first routine cuts it to 6, and
// both show "6/6".
Engine::Routine GameplayUi::AddBoosterRoutine() {
    co_await Engine::WaitMilliseconds(BoosterChargeFlightMilliseconds);
    if (IsLocal())
        views.boosterAnim->Play("Booster_Charge");
    if (boosterAmount >= boosterLimit) {
        boosterAmount = boosterLimit;
        views.boosterAnim->Play("Booster_Card_Ready");
    }
    ShowBoosterText();
    // Without a limit the bar stays empty, which also avoids a division by zero. The cast keeps 3
    // of 6 at 0.5 instead of an integer 0.
    FillTo(views.boosterFill, boosterLimit > 0 ? static_cast<float>(boosterAmount) / boosterLimit : 0, 0.2f);
}

// Puts a known charge in place without flight time or sound, and cuts a value above the limit down
// to it.
void GameplayUi::SetBooster(int value) {
    boosterAmount = value;
    if (boosterAmount < boosterLimit) {
        views.boosterAnim->Play("Booster_Card_Empty");
    } else {
        boosterAmount = boosterLimit;
        views.boosterAnim->Play("Booster_Card_Ready");
    }
    ShowBoosterText();
    FillTo(views.boosterFill, boosterLimit > 0 ? static_cast<float>(boosterAmount) / boosterLimit : 0, 0);
}

void GameplayUi::BoosterClicked() {
    Log::Debug(">>>>>>>>>>>>BoosterClicked");
    // NOTE: a booster without a limit (no gameplay properties in the room) would otherwise be usable at once.
    if (boosterLimit <= 0 || boosterAmount < boosterLimit)
        return;
    // Emptied before the controller is called, so another tap fails the test above, and the
    // controller reads a charge of 0 during UseMyBooster.
    boosterAmount = 0;
    ShowBoosterText();
    FillTo(views.boosterFill, 0, 1);
    if (GameplayController* controller = GameplayController::Instance())
        controller->UseMyBooster();
    if (Services::AudioManager* audio = Audio())
        audio->PlayBoosterClick();
}

void GameplayUi::StartBoosterCardAnim() {
    StartRoutine(BoosterCardAnimRoutine());
}

Engine::Routine GameplayUi::BoosterCardAnimRoutine() {
    if (Services::AudioManager* audio = Audio())
        audio->PlayBoosterStart();
    // Already 0 when BoosterClicked started the use; otherwise the card is emptied here.
    if (boosterAmount > 0) {
        boosterAmount = 0;
        FillTo(views.boosterFill, 0, 1);
        ShowBoosterText();
    }
    views.boosterAnim->Play("Booster_Card_Activation");
    // The booster object is made only after the card's activation has had its second to play.
    co_await Engine::WaitMilliseconds(BoosterActivationMilliseconds);
    if (GameplayController* controller = GameplayController::Instance())
        controller->MakeBoosterObject(views.side);
}

} // namespace Quillmere::Match
