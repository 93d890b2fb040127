#pragma once
// One side's HUD: name and avatar, the health bar with its trailing bar, the nuke counter (charge out of 3)
// with the fire button on the local side, and the booster card that charges from matching dice.

#include "client/match/network/Side.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillmere::Engine {
class Animator;
class Image;
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class GameplayUi : public Engine::Component {
public:
    static constexpr int MaxEnergy = 3;
    static constexpr float EnergyStep = 0.333f;
    static constexpr float HealthSecondsPerPoint = 0.02f;
    static constexpr int HealthPauseMilliseconds = 300;
    static constexpr float PopOffsetX = 2;
    static constexpr int BoosterChargeFlightMilliseconds = 800;
    static constexpr int BoosterActivationMilliseconds = 1000;
    // The card animator's bool parameter that a charge effect sets on arrival.
    static constexpr const char* ChargeArrivedParameter = "ChargeArrived";

    // The configured fields, handed over by the layout before the HUD goes live.
    struct Views {
        Side side = Side::Down;
        Engine::TextLabel* usernameTxt = nullptr;
        Engine::Image* avatarImg = nullptr;
        // Hidden template nodes carrying a DamageAndReviveEffect.
        Engine::Node* damagePopTemplate = nullptr;
        Engine::Node* healPopTemplate = nullptr;
        Engine::TextLabel* healthTxt = nullptr;
        Engine::TextLabel* nukeTxt = nullptr;
        Engine::Image* healthFill = nullptr;
        Engine::Image* healthFillDown = nullptr;
        Engine::Image* nukeFill = nullptr;
        // The fire button's animator; the opponent's HUD has none.
        Engine::Nullable<Engine::Animator> nukeBtn;
        Engine::Node* x = nullptr;
        Engine::Node* x2 = nullptr;
        // The booster card.
        Engine::Image* boosterImage = nullptr;
        // What the card shows while no booster picture is known.
        Engine::SpriteRef boosterInactiveSprite;
        Engine::Image* boosterDiceImg = nullptr;
        std::vector<Engine::SpriteRef> diceSprites;
        Engine::TextLabel* boosterTxt = nullptr;
        Engine::Image* boosterFill = nullptr;
        Engine::Animator* boosterAnim = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "GameplayUi");
        views = value;
    }
    const Views& GetViews() const { return views; }
    Side GetSide() const { return views.side; }

    // The side's pawn completed a lap: the next token update re-lays the track.
    bool mustResetTiles = false;

    void SetPlayer(const std::string& name, std::int32_t avatar);
    void SetHealth(int finalAmount, int amount, int delayMilis, bool isHeal, bool isPlayerBack);
    void AddEnergy(int delayMilis);
    void SetEnergy(int value);
    void EmptyEnergy();
    void ShootNukeClicked();
    void EnableDiceClicked();
    void DisableDiceClicked();

    // The booster card.
    void SetBoosterUi(int dice, int limit, std::int32_t ID);
    void AddBooster();
    void SetBooster(int value);
    void BoosterClicked();
    void StartBoosterCardAnim();
    int BoosterChargedAmount() const { return boosterAmount; }
    int BoosterLimit() const { return boosterLimit; }

    int HealthAmount() const { return healthAmount; }
    int EnergyAmount() const { return energyAmount; }
    // Where tokens collected for the health bar fly to.
    Engine::Node* HealthTarget() const;
    // Where the booster-charge effect flies to.
    Engine::Node* BoosterTarget() const;
    bool IsFireButtonShown() const;

    void Awake() override;

private:
    Engine::Routine SetHealthRoutine(int finalAmount, int amount, int delayMilis, bool isHeal, bool isPlayerBack);
    Engine::Routine AddEnergyRoutine(int delayMilis);
    Engine::Routine AddBoosterRoutine();
    Engine::Routine BoosterCardAnimRoutine();
    void ShowFireButton();
    void ShowEnergy(float seconds);
    void ShowBoosterText();
    // A floating number from `popTemplate` at the health text, shifted away from the board's middle.
    void Pop(Engine::Node* popTemplate, const std::string& text);
    bool IsLocal() const { return views.side == Side::Down; }

    Views views;
    Engine::AudioSource audioS{"GameplayUi"};
    int healthAmount = 100;
    int energyAmount = 0;
    int boosterLimit = 0;
    int boosterAmount = 0;
};

} // namespace Quillmere::Match
