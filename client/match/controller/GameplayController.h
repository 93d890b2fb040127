#pragma once
// The heart of the match screen: holds both halves of the board, the match flags and the clock, and turns the
// network adapter's calls and the player's input into timed sequences on the dice, pawns, tiles, towers,
// nukes, boosters and HUD. It decides no rule: every number it shows comes from the server; it decides the
// order and timing of the playback and when the player is nudged to act. One per match screen (Instance()).

#include "client/match/network/Side.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/time/Clock.h"
#include "engine/ui/Sprite.h"
#include "messages/MatchMessages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace Quillmere::Engine {
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class BoosterObject;
class Dice;
class GameplayNetwork;
class GameplayUi;
class MatchCamera;
class Nuke;
class Pawn;
class Tower;

class GameplayController : public Engine::Component {
public:
    using Slot = Engine::SingletonSlot<GameplayController, Engine::SingletonPolicy::KeepLatest>;
    static GameplayController* Instance() { return Slot::Instance(); }

    static constexpr int TrackLength = 24;
    static constexpr float HintDelaySeconds = 9;
    static constexpr int TokenLayMilliseconds = 100;
    static constexpr int GrenadeFlightMilliseconds = 1200;
    static constexpr int CannonFlightMilliseconds = 500;
    static constexpr int NukeFlightMilliseconds = 1200;
    static constexpr int ResultWindowDelayMilliseconds = 3000;
    static constexpr float EndSpeed = 3;
    // Screens taller than 16:9 get a larger orthographic size.
    static constexpr float TallScreenRatio = 1.7777778f;
    static constexpr const char* ShowHandForDiceName = "ShowHandForDice";
    static constexpr const char* ShowHandForNukeBtnName = "ShowHandForNukeBtn";

    // The configured fields, handed over by the screen's layout before the controller goes live.
    struct Views {
        GameplayUi* uiDown = nullptr;
        GameplayUi* uiUp = nullptr;
        Engine::Node* tilesD = nullptr;
        Engine::Node* tilesU = nullptr;
        Pawn* pawnDown = nullptr;
        Pawn* pawnUp = nullptr;
        Dice* diceDown = nullptr;
        Dice* diceUp = nullptr;
        Tower* towerDown = nullptr;
        Tower* towerUp = nullptr;
        Nuke* nukeDown = nullptr;
        Nuke* nukeUp = nullptr;
        // A hidden template node carrying a Token; one copy is made per tile.
        Engine::Node* tokenTemplate = nullptr;
        Engine::TextLabel* timerText = nullptr;
        Engine::Node* handForDice = nullptr;
        Engine::Node* handForNuke = nullptr;
        // Indexed by booster id - 1, one per kind the layout builds; an id beyond them is refused when played.
        std::vector<BoosterObject*> boosterTemplates;
        Engine::Node* boosterChargeEffectTemplate = nullptr;
        // Indexed by TileToken value.
        std::vector<Engine::SpriteRef> tiletokensSprites;
        std::vector<Engine::SpriteRef> tiletokensShadowSprites;
        MatchCamera* mainCamera = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "GameplayController");
        views = value;
    }
    const Views& GetViews() const { return views; }

    // Match flags.
    bool gameStarted = false;
    bool gameEnded = false;

    // Setup.
    void SetBoosters(std::int32_t boosterId, const Models::BoosterGameplayProperties& boosterGameplayProperties,
        std::int32_t enemyBoosterId, const Models::BoosterGameplayProperties& enemyBoosterGameplayProperties);
    void SetTimer(const Engine::DateTime& endDateTime);
    Engine::Node* GetTiles(Side side) const { return side == Side::Down ? views.tilesD : views.tilesU; }

    // Turn flow.
    void RollDice(Side side, int diceNum1, int diceNum2, int boosterChargeAmountAfterRolling, bool isPlayerBack);
    void DiceClicked(Side side, const std::array<int, 2>& nums, int index);
    void ShowDestIndicator(int diceNum);
    void HideDestIndicator();
    void MovePawn(Side side, int diceIndex);
    void EndPawnMove(Side side);
    void SetTileTokens(Side side, const Models::TileTokenList& tileTokens, bool firstRound, bool isPlayerBack);
    void ForceSetPawnPos(Side side, int pos);
    void SetPlayerInfoAfterPlayerback(Side side, const Models::PlayerRoundInfo& playerInfo);

    // Status and attacks.
    void UpdatePlayerStatus(const Models::PlayerStatusUpdatedEvent& res, bool isThisPlayer);
    void TowerShoot(Side shooterSide, int finalHealth, int changeAmount, bool isGrenade);
    void GetNukeShot(Side shooterSide, int finalHealth, int amount);
    void NukeReady(Side side);
    void UseNuke();

    // Boosters.
    void CheckBoosterDice(Side side, const std::array<int, 2>& nums, int boosterChargeAmountAfterRolling);
    void UseMyBooster();
    void StartBooster(Side side, const Models::PlayerRoundInfo& newPlayerRoundInfo);
    void MakeBoosterObject(Side side);
    void EndBooster(Side side);

    // Hints.
    void ShowHandForDice();
    void ShowHandForNuke();
    void ShowHandForNukeBtn();

    // End.
    void EndGame(const Models::MatchEndEvent& data);
    void GotoMainMenu();

    // Per-side parts, for the board pieces.
    GameplayUi* Ui(Side side) const { return side == Side::Down ? views.uiDown : views.uiUp; }
    Pawn* PawnOf(Side side) const { return side == Side::Down ? views.pawnDown : views.pawnUp; }
    Dice* DiceOf(Side side) const { return side == Side::Down ? views.diceDown : views.diceUp; }
    Tower* TowerOf(Side side) const { return side == Side::Down ? views.towerDown : views.towerUp; }
    Nuke* NukeOf(Side side) const { return side == Side::Down ? views.nukeDown : views.nukeUp; }
    BoosterObject* BoosterObjectOf(Side side) const { return side == Side::Down ? boosterObj : enemyBoosterObj; }
    std::int32_t BoosterIdOf(Side side) const { return side == Side::Down ? _boosterId : _enemyBoosterId; }
    std::int32_t BoosterDiceOf(Side side) const { return side == Side::Down ? _boosterDice : _enemyBoosterDice; }
    // The token pictures of a value, or null for a value outside the lists.
    Engine::SpriteRef TileTokenSprite(Models::TileToken token) const;
    Engine::SpriteRef TileTokenShadowSprite(Models::TileToken token) const;
    Engine::Node* TokenTemplate() const { return views.tokenTemplate; }
    const Models::PlayerRoundInfo& NewPlayerRoundInfoAfterBooster() const { return newPlayerRoundInfoAfterBooster; }
    GameplayNetwork* Network() const { return network; }

    // State, for tests and the autoplay.
    int RemainingTime() const { return remainingTime; }
    bool WaitingForDiceSelect() const { return waitingForDiceSelect; }
    bool WaitingForNuke() const { return waitingForNuke; }
    bool Is30SecondsRemainingMusicPlayed() const { return _is30SecondsRemainingMusicPlayed; }
    bool Is10SecondsRemainingMusicPlayed() const { return _is10SecondsRemainingMusicPlayed; }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine TimerRoutine();
    Engine::Routine SetTileTokensRoutine(Side side, Models::TileTokenList tileTokens);
    Engine::Routine TowerShootRoutine(Side shooterSide, int finalHealth, int changeAmount, bool isGrenade);
    Engine::Routine NukeShotRoutine(Side shooterSide, int finalHealth, int amount);
    Engine::Routine EndGameRoutine(Models::MatchEndEvent data);
    void LaunchChargeEffect(Side side, int dieIndex, int dieValue);
    void FitCamera();

    Views views;
    GameplayNetwork* network = nullptr;
    BoosterObject* boosterObj = nullptr;
    BoosterObject* enemyBoosterObj = nullptr;
    std::int32_t _boosterId = 0;
    std::int32_t _enemyBoosterId = 0;
    std::int32_t _boosterDice = 0;
    std::int32_t _enemyBoosterDice = 0;
    Models::PlayerRoundInfo newPlayerRoundInfoAfterBooster;
    int remainingTime = 0;
    Engine::RoutineHandle timerIE;
    // The token lay running on each track, by side.
    std::array<Engine::RoutineHandle, 2> tileTokensIE;
    bool waitingForDiceSelect = false;
    bool waitingForNuke = false;
    bool _is30SecondsRemainingMusicPlayed = false;
    bool _is10SecondsRemainingMusicPlayed = false;
    bool endGameStarted = false;
};

} // namespace Quillmere::Match
