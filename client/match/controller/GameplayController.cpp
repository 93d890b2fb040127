/*
 * Directs the match screen: it turns match events into movement, shots and counters on the two
 * halves, and passes the local player's choices to the network component. Side::Down is the local
 * player and Side::Up the opponent. Effects that take time run as routines, which show the launch,
 * wait for the flight and then apply the result. The turn hints, the token lays, the live booster
 * objects and the end of the match keep their state here between calls. A booster needs
 * StartBooster before MakeBoosterObject, and EndBooster closes it.
 */
#include "client/match/controller/GameplayController.h"

#include "client/common/ScreenId.h"
#include "client/match/board/Pawn.h"
#include "client/match/board/Tile.h"
#include "client/match/boosters/BoosterObject.h"
#include "client/match/controller/MatchCamera.h"
#include "client/match/dice/Dice.h"
#include "client/match/hud/EndGameWinodw.h"
#include "client/match/hud/GameplayUi.h"
#include "client/match/hud/TopCanvas.h"
#include "client/match/network/GameplayNetwork.h"
#include "client/match/network/MatchTraffic.h"
#include "client/match/towers/MoveAndScaleWithTween.h"
#include "client/match/towers/Nuke.h"
#include "client/match/towers/Tower.h"
#include "client/services/audio/AudioManager.h"
#include "engine/scene/Application.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"
#include "engine/ui/TextLabel.h"

#include <chrono>
#include <string>

namespace Quillmere::Match {
namespace {

Services::AudioManager* Audio() { return Services::AudioManager::Instance(); }

Tile* TileAt(Engine::Node* tiles, int index) {
    // A negative index is refused before the cast, which would turn it into a huge unsigned one.
    if (!tiles || index < 0)
        return nullptr;
    Engine::Node* child = tiles->Child(static_cast<std::size_t>(index));
    return child ? child->GetComponent<Tile>() : nullptr;
}

} // namespace

void GameplayController::Awake() {
    // A backgrounded match pauses; the adapter resynchronises on return.
    Engine::Application::SetRunInBackground(false);
    // Makes this controller the one that Instance() hands to tokens, boosters and the other board
    // parts; OnDestroy takes it out again.
    Slot::Register(this);
    FitCamera();
    // May be null when the node has no such component, so each use of `network` below is guarded.
    network = GetComponent<GameplayNetwork>();
}

void GameplayController::OnDestroy() {
    Slot::Clear(this);
}

void GameplayController::FitCamera() {
    Engine::World* world = GetWorld();
    if (!world)
        return;
    const Engine::Vec2 screen = world->ScreenSize();
    // Guards the division below against a screen that has no width yet.
    if (screen.x <= 0)
        return;
    const float r = screen.y / screen.x;
    // The size grows in a straight line with the height-to-width ratio: 1.77 gives 10, 2.05 gives
    // 11.5 and 2.33 gives 13. Screens at or under the threshold keep the size they have.
    if (r > TallScreenRatio)
        views.mainCamera->SetOrthographicSize(((r - 1.77f) / 0.56f) * 3 + 10);
}

Engine::SpriteRef GameplayController::TileTokenSprite(Models::TileToken token) const {
    // The token's value is the index into the sprite list, so the list must follow the order of
    // the enum. A value past its end yields null.
    const auto index = static_cast<std::size_t>(token);
    return index < views.tiletokensSprites.size() ? views.tiletokensSprites[index] : nullptr;
}

Engine::SpriteRef GameplayController::TileTokenShadowSprite(Models::TileToken token) const {
    const auto index = static_cast<std::size_t>(token);
    return index < views.tiletokensShadowSprites.size() ? views.tiletokensShadowSprites[index] : nullptr;
}

// ---- Setup ----

void GameplayController::SetBoosters(std::int32_t boosterId,
    const Models::BoosterGameplayProperties& boosterGameplayProperties, std::int32_t enemyBoosterId,
    const Models::BoosterGameplayProperties& enemyBoosterGameplayProperties) {
    // The ids are kept for MakeBoosterObject and the result window, and the dice numbers for
    // matching rolls against the booster.
    _boosterId = boosterId;
    _boosterDice = boosterGameplayProperties.DiceNumber;
    views.uiDown->SetBoosterUi(boosterGameplayProperties.DiceNumber, boosterGameplayProperties.RequiredDicesToFill,
        boosterId);
    _enemyBoosterId = enemyBoosterId;
    _enemyBoosterDice = enemyBoosterGameplayProperties.DiceNumber;
    views.uiUp->SetBoosterUi(enemyBoosterGameplayProperties.DiceNumber,
        enemyBoosterGameplayProperties.RequiredDicesToFill, enemyBoosterId);
}

void GameplayController::SetTimer(const Engine::DateTime& endDateTime) {
    // The cast drops the fraction: 45.9 seconds left become 45. An end time already past gives
    // zero or less, and the routine then ends without touching the label.
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(endDateTime - MatchTraffic::Now());
    remainingTime = static_cast<int>(left.count());
    // The old countdown must stop first; two running together would each take a second off the
    // same counter.
    StopRoutine(timerIE);
    timerIE = StartRoutine(TimerRoutine());
}

Engine::Routine GameplayController::TimerRoutine() {
    while (remainingTime > 0) {
        // The count drops before it is shown, so a timer set to 31 shows 30 at once and starts the
        // 30-second animation on its first pass.
        --remainingTime;
        views.timerText->SetText(std::to_string(remainingTime));
        if (TopCanvas* canvas = TopCanvas::Instance()) {
            if (remainingTime == 30)
                canvas->Show30sAnim();
            else if (remainingTime == 10)
                canvas->Show10sAnim();
        }
        // The flags limit the music and the pawns' faster speed to one time. SetTimer does not
        // clear them, so a restarted countdown does not repeat them.
        if (remainingTime <= 10 && !_is10SecondsRemainingMusicPlayed) {
            _is10SecondsRemainingMusicPlayed = true;
            if (Services::AudioManager* audio = Audio())
                audio->Play10SecondsRemainingMusic();
            for (Pawn* pawn : {views.pawnDown, views.pawnUp})
                if (pawn)
                    pawn->SetSpeed(EndSpeed);
        } else if (remainingTime <= 30 && !_is30SecondsRemainingMusicPlayed) {
            _is30SecondsRemainingMusicPlayed = true;
            if (Services::AudioManager* audio = Audio())
                audio->Play30SecondsRemainingMusic();
            for (Pawn* pawn : {views.pawnDown, views.pawnUp})
                if (pawn)
                    pawn->SetSpeed(EndSpeed);
        }
        co_await Engine::WaitSeconds(1);
    }
}

// ---- Turn flow ----

void GameplayController::RollDice(Side side, int diceNum1, int diceNum2, int boosterChargeAmountAfterRolling,
    bool isPlayerBack) {
    if (Dice* dice = DiceOf(side))
        dice->Roll(diceNum1, diceNum2, boosterChargeAmountAfterRolling, isPlayerBack);
    // The hint is for the local player alone. Cancelling the pending call restarts the delay, so a
    // hint left from an earlier roll cannot appear too soon.
    if (side == Side::Down) {
        waitingForDiceSelect = true;
        CancelInvoke(ShowHandForDiceName);
        Invoke(ShowHandForDiceName, HintDelaySeconds, [this] { ShowHandForDice(); });
    }
}

void GameplayController::ShowHandForDice() {
    // The flag is checked again on firing, because the player may have chosen a die during the
    // delay.
    if (waitingForDiceSelect)
        views.handForDice->SetActive(true);
}

void GameplayController::DiceClicked(Side side, const std::array<int, 2>& nums, int index) {
    // Clicks on the opponent's dice and clicks after the end of the match are dropped here.
    if (side == Side::Up || gameEnded)
        return;
    if (index < 0 || index > 1)
        return;
    // The marker is placed from the pawn's present tile, so this has to happen before the walk
    // changes that tile.
    ShowDestIndicator(nums[static_cast<std::size_t>(index)]);
    CancelInvoke(ShowHandForDiceName);
    waitingForDiceSelect = false;
    views.handForDice->SetActive(false);
    // The pawn is not walked here: the chosen index, not the die's value, goes out through the
    // network component.
    if (network)
        network->MovePawn(index);
}

void GameplayController::ShowDestIndicator(int diceNum) {
    int destination = views.pawnDown->currentTileNumber + diceNum;
    // The track is a loop. From two tiles before the end of the numbering, a 5 reaches TrackLength
    // + 3 and wraps to tile 3. One subtraction is enough while the die is no larger than the
    // track.
    if (destination >= TrackLength)
        destination -= TrackLength;
    if (Tile* tile = TileAt(views.tilesD, destination))
        tile->PlayDestinationAnimation(true);
}

void GameplayController::HideDestIndicator() {
    // The marker is looked for on the pawn's current tile, so this fits the moment after the walk,
    // when the pawn stands on its destination.
    if (Tile* tile = TileAt(views.tilesD, views.pawnDown->currentTileNumber))
        tile->PlayDestinationAnimation(false);
}

void GameplayController::MovePawn(Side side, int diceIndex) {
    Pawn* pawn = PawnOf(side);
    Dice* dice = DiceOf(side);
    if (!pawn || !dice)
        return;
    // Checked before the index reaches the two-element array of dice values below.
    if (diceIndex < 0 || diceIndex > 1) {
        Log::Error("GameplayController: die index " + std::to_string(diceIndex) + " out of range; no walk");
        return;
    }
    pawn->MovePawn(dice->nums[static_cast<std::size_t>(diceIndex)]);
}

void GameplayController::EndPawnMove(Side side) {
    // The opponent's walk ends without a report or a marker to hide; both belong to the local
    // player.
    if (side != Side::Down)
        return;
    if (network)
        network->MovePawnEnded();
    HideDestIndicator();
}

void GameplayController::SetTileTokens(Side side, const Models::TileTokenList& tileTokens, bool firstRound,
    bool isPlayerBack) {
    GameplayUi* ui = Ui(side);
    // A lay needs one of three reasons: the side's tiles were marked for a reset, this is the
    // first round, or the player has come back. Otherwise the tokens on the track stay.
    if (!ui || (!ui->mustResetTiles && !firstRound && !isPlayerBack))
        return;
    // Restoring the board for a returning player is silent, since no reset took place in play.
    if (!isPlayerBack) {
        if (Services::AudioManager* audio = Audio())
            audio->PlayReset();
    }
    ui->mustResetTiles = false;
    // NOTE: two lays on one track must not interleave: the older one would clear tiles the newer one laid.
    Engine::RoutineHandle& running = tileTokensIE[static_cast<std::size_t>(side)];
    // Each side has its own handle, so a new lay stops the older one on that track and leaves the
    // other track alone.
    StopRoutine(running);
    running = StartRoutine(SetTileTokensRoutine(side, tileTokens));
}

// The list is taken by value because the routine goes on after its caller has returned; a
// reference could outlive the list.
Engine::Routine GameplayController::SetTileTokensRoutine(Side side, Models::TileTokenList tileTokens) {
    for (std::size_t i = 0; i < tileTokens.size(); ++i) {
        Tile* tile = TileAt(GetTiles(side), static_cast<int>(i));
        // The first index without a tile ends the lay, with the tokens before it already placed. A
        // list shorter than the track leaves the remaining tiles as they were.
        if (!tile) {
            Log::Error("GameplayController: the server sent " + std::to_string(tileTokens.size()) +
                       " tile tokens for a track of " + std::to_string(TrackLength) + "; the rest are skipped");
            co_return;
        }
        tile->RemoveToken();
        if (tileTokens[i] != Models::TileToken::None) {
            tile->SetToken(tileTokens[i]);
            // The pause follows a placed token and not an empty tile, so the time of a lay depends
            // on the number of tokens: four tokens take four pauses.
            co_await Engine::WaitMilliseconds(TokenLayMilliseconds);
        }
    }
}

void GameplayController::ForceSetPawnPos(Side side, int pos) {
    if (pos < 0 || pos >= TrackLength) {
        Log::Error("GameplayController: pawn position " + std::to_string(pos) + " is off the track; ignored");
        return;
    }
    if (Pawn* pawn = PawnOf(side))
        pawn->ForceSetPos(pos);
}

void GameplayController::SetPlayerInfoAfterPlayerback(Side side, const Models::PlayerRoundInfo& playerInfo) {
    Log::Debug(std::string(">>>>>>>>>> side:") + SideName(side) + " Position:" + std::to_string(playerInfo.Position) +
               " Health:" + std::to_string(playerInfo.Health) + " Energy:" + std::to_string(playerInfo.NukeChargeAmount) +
               " Booster:" + std::to_string(playerInfo.BoosterChargeAmount));
    // Hidden before the pawn is moved, because HideDestIndicator finds the marker through the
    // pawn's current tile.
    if (side == Side::Down)
        HideDestIndicator();
    ForceSetPawnPos(side, playerInfo.Position);
    if (GameplayUi* ui = Ui(side)) {
        ui->SetHealth(playerInfo.Health, 0, 0, false, true);
        ui->SetEnergy(playerInfo.NukeChargeAmount);
    }
}

// ---- Status and attacks ----

void GameplayController::UpdatePlayerStatus(const Models::PlayerStatusUpdatedEvent& res, bool isThisPlayer) {
    // The event names the player whose status changed. For the hits below, the shooter is
    // therefore the other side: a hit on the local player is fired from Side::Up.
    const Side affected = isThisPlayer ? Side::Down : Side::Up;
    const Side shooter = OtherSide(affected);
    switch (res.Action) {
    case Models::PlayerAction::GotHealth:
        if (GameplayUi* ui = Ui(affected))
            ui->SetHealth(res.FinalHealth, res.ChangeAmount, 0, true, false);
        break;
    case Models::PlayerAction::ChargedNuke:
        if (GameplayUi* ui = Ui(affected))
            ui->AddEnergy(0);
        break;
    case Models::PlayerAction::GotHitWithNormalDamage:
        TowerShoot(shooter, res.FinalHealth, res.ChangeAmount, false);
        break;
    case Models::PlayerAction::GotHitWithNuke:
        GetNukeShot(shooter, res.FinalHealth, res.ChangeAmount);
        break;
    case Models::PlayerAction::GotHitWithGrenade:
        TowerShoot(shooter, res.FinalHealth, res.ChangeAmount, true);
        break;
    default:
        break;
    }
}

void GameplayController::TowerShoot(Side shooterSide, int finalHealth, int changeAmount, bool isGrenade) {
    // The handle is not kept, so a new shot does not stop one still in the air.
    StartRoutine(TowerShootRoutine(shooterSide, finalHealth, changeAmount, isGrenade));
}

Engine::Routine GameplayController::TowerShootRoutine(Side shooterSide, int finalHealth, int changeAmount,
    bool isGrenade) {
    const Ammo ammo = isGrenade ? Ammo::Grenade : Ammo::Cannon;
    if (Tower* tower = TowerOf(shooterSide))
        tower->Shoot(ammo);
    // The damage waits for the flight, so the health bar does not drop before the shot lands. The
    // wait depends on the ammunition.
    co_await Engine::WaitMilliseconds(isGrenade ? GrenadeFlightMilliseconds : CannonFlightMilliseconds);
    const Side target = OtherSide(shooterSide);
    // The target is looked up after the wait, and the tower is told whether this hit leaves no
    // health: a final health of 0 or less counts as such.
    if (Tower* tower = TowerOf(target))
        tower->GetDamage(ammo, finalHealth <= 0);
    if (GameplayUi* ui = Ui(target))
        ui->SetHealth(finalHealth, changeAmount, 0, false, false);
}

void GameplayController::GetNukeShot(Side shooterSide, int finalHealth, int amount) {
    StartRoutine(NukeShotRoutine(shooterSide, finalHealth, amount));
}

Engine::Routine GameplayController::NukeShotRoutine(Side shooterSide, int finalHealth, int amount) {
    // Only the opponent's energy bar is emptied here; a shot by the local player leaves its bar to
    // other code.
    if (shooterSide == Side::Up)
        views.uiUp->EmptyEnergy();
    if (Nuke* nuke = NukeOf(shooterSide))
        nuke->Shoot();
    // As with the towers, the target's damage and health follow once the nuke has had its flight
    // time.
    co_await Engine::WaitMilliseconds(NukeFlightMilliseconds);
    const Side target = OtherSide(shooterSide);
    if (Tower* tower = TowerOf(target))
        tower->GetDamage(Ammo::Nuke, finalHealth <= 0);
    if (GameplayUi* ui = Ui(target))
        ui->SetHealth(finalHealth, amount, 0, false, false);
}

void GameplayController::NukeReady(Side side) {
    if (Nuke* nuke = NukeOf(side))
        nuke->Ready();
}

void GameplayController::ShowHandForNuke() {
    waitingForNuke = true;
    // Works like the dice hint: a repeated call restarts the delay, and UseNuke cancels it and
    // hides the hand.
    CancelInvoke(ShowHandForNukeBtnName);
    Invoke(ShowHandForNukeBtnName, HintDelaySeconds, [this] { ShowHandForNukeBtn(); });
}

void GameplayController::ShowHandForNukeBtn() {
    if (waitingForNuke)
        views.handForNuke->SetActive(true);
}

void GameplayController::UseNuke() {
    if (network)
        network->UseNuke();
    // Clearing the flag as well as cancelling the call means that a hint which still fires does
    // nothing.
    waitingForNuke = false;
    views.handForNuke->SetActive(false);
    CancelInvoke(ShowHandForNukeBtnName);
}

// ---- Boosters ----

void GameplayController::CheckBoosterDice(Side side, const std::array<int, 2>& nums,
    int boosterChargeAmountAfterRolling) {
    GameplayUi* ui = Ui(side);
    if (!ui)
        return;
    const int target = boosterChargeAmountAfterRolling;
    // When the card shows less than the target, the charge is raised die by die, so that each
    // counted die gets its own effect.
    if (ui->BoosterChargedAmount() < target) {
        const int boosterDice = BoosterDiceOf(side);
        for (int i = 0; i < 2; ++i) {
            // Stops a double from overshooting. With a target of 3, once the first matching die
            // has brought the card to 3, the second adds nothing and launches no effect.
            if (ui->BoosterChargedAmount() >= target)
                break;
            if (nums[static_cast<std::size_t>(i)] == boosterDice) {
                ui->AddBooster();
                LaunchChargeEffect(side, i, boosterDice);
            }
        }
    } else {
        // A charge already at or above the target is set directly, without a flight; this also
        // covers a target that has fallen, such as from 5 to 0.
        ui->SetBooster(target);
    }
}

void GameplayController::LaunchChargeEffect(Side side, int dieIndex, int dieValue) {
    Dice* dice = DiceOf(side);
    GameplayUi* ui = Ui(side);
    if (!dice || !ui)
        return;
    Engine::Node* parent = views.mainCamera->GetNode();
    Engine::Node* effect = Engine::Node::Instantiate(*views.boosterChargeEffectTemplate, parent);
    Engine::Vec3 at = dice->GetNode()->WorldPosition();
    // The effect starts one unit left of the dice pair's centre for the first die and one unit
    // right for the second, and is shifted in depth by -3.
    at.x += dieIndex == 0 ? -1.0f : 1.0f;
    at.z += -3;
    effect->SetWorldPosition(at);
    effect->SetActive(true);
    if (auto* flight = effect->GetComponent<MoveAndScaleWithTween>()) {
        // The card answers the arrival with its charge pulse.
        if (!flight->targetAnimatorController) {
            flight->targetAnimatorController = ui->GetViews().boosterAnim;
            flight->targetAnimationTrigger = GameplayUi::ChargeArrivedParameter;
        }
        flight->Set(ui->BoosterTarget(), dieValue);
    }
}

void GameplayController::UseMyBooster() {
    // This only sends the request; the card animation and the board object come from StartBooster
    // and MakeBoosterObject.
    if (network)
        network->UseBooster();
}

void GameplayController::StartBooster(Side side, const Models::PlayerRoundInfo& newPlayerRoundInfo) {
    // Stored because MakeBoosterObject gets no round data of its own and hands this copy to the
    // object it makes.
    newPlayerRoundInfoAfterBooster = newPlayerRoundInfo;
    if (GameplayUi* ui = Ui(side))
        ui->StartBoosterCardAnim();
}

void GameplayController::MakeBoosterObject(Side side) {
    // A reference to the side's pointer, so the assignment below updates the field itself. While
    // it is set, a second object for that side is refused.
    BoosterObject*& live = side == Side::Down ? boosterObj : enemyBoosterObj;
    if (live)
        return;
    const std::int32_t id = BoosterIdOf(side);
    // Booster ids start at 1 and the templates at 0: id 1 takes template 0, while id 0 gives -1
    // and is rejected below.
    const std::int32_t index = id - 1;
    if (index < 0 || index >= static_cast<std::int32_t>(views.boosterTemplates.size()) ||
        !views.boosterTemplates[static_cast<std::size_t>(index)]) {
        Log::Error("GameplayController: no booster template for booster id " + std::to_string(id));
        return;
    }
    Engine::Node* parent = views.mainCamera->GetNode();
    Engine::Node* copy =
        Engine::Node::Instantiate(*views.boosterTemplates[static_cast<std::size_t>(index)]->GetNode(), parent);
    // Activated before Set, because Set may play a glove state that the object's Awake adds to its
    // animator.
    copy->SetActive(true);
    live = copy->GetComponent<BoosterObject>();
    if (live)
        live->Set(side, newPlayerRoundInfoAfterBooster);
}

void GameplayController::EndBooster(Side side) {
    BoosterObject*& live = side == Side::Down ? boosterObj : enemyBoosterObj;
    if (!live)
        return;
    BoosterObject* ending = live;
    // Cleared before End so that a repeated call finds nothing to end and a new booster can be
    // made while the old object is still closing.
    live = nullptr;
    ending->End();
}

// ---- End ----

void GameplayController::EndGame(const Models::MatchEndEvent& data) {
    // The match ends once: a repeated end event would fell a tower again and open a second window.
    if (endGameStarted) {
        Log::Warning("GameplayController: a second MatchEndEvent is ignored");
        return;
    }
    // Set at once, before the routine runs, and kept apart from `gameEnded`, which blocks clicks
    // on the dice.
    endGameStarted = true;
    StartRoutine(EndGameRoutine(data));
}

// Takes the event by value, since it is read again after the wait. A result other than a win or a
// loss fells no tower.
Engine::Routine GameplayController::EndGameRoutine(Models::MatchEndEvent data) {
    if (data.Result == Models::GameResult::Win)
        views.towerUp->DestroyTower();
    else if (data.Result == Models::GameResult::Lose)
        views.towerDown->DestroyTower();
    gameEnded = true;
    // The window is prepared before the delay and opened after it.
    if (TopCanvas* canvas = TopCanvas::Instance(); canvas && canvas->EndWindow())
        canvas->EndWindow()->Prepare(data, _boosterId);
    co_await Engine::WaitMilliseconds(ResultWindowDelayMilliseconds);
    // The canvas is fetched again because it may have gone while the routine was waiting.
    if (TopCanvas* canvas = TopCanvas::Instance(); canvas && canvas->EndWindow())
        canvas->EndWindow()->Open(data, _boosterId, _enemyBoosterId);
}

void GameplayController::GotoMainMenu() {
    LoadScreen(ScreenId::MainMenu);
}

} // namespace Quillmere::Match
