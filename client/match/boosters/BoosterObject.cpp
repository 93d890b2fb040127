/*
 * Plays one activated booster from its waking to its removal. Awake binds the clips' named events
 * to this object and starts the entry state, and Set stores the side and the round data those
 * events read. The fire and explosion events compare that data with the track and send a flying
 * copy to a tile, which gets its token when the copy arrives. The end events go to the
 * controller's EndBooster, which calls End here, and EndRoutine then waits out the closing time
 * and destroys the node.
 */
#include "client/match/boosters/BoosterObject.h"

#include "client/match/board/BoardSpace.h"
#include "client/match/board/Tile.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/dice/Dice.h"
#include "client/match/towers/RandomCurvedMovement.h"
#include "client/services/audio/AudioManager.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/support/Random.h"

#include <cmath>

namespace Quillmere::Match {

using Models::TileToken;

namespace {

void PlayBoosterSound(int index) {
    if (auto* audio = Services::AudioManager::Instance())
        audio->PlayBoosterSfx(index);
}

// Tile `index` of a track, or null (logged) when the server's list is longer than the track.
Tile* TileAt(Engine::Node* tiles, std::size_t index, const char* caller) {
    // A missing track is treated like a missing tile, so callers have one null to check.
    Engine::Node* node = tiles ? tiles->Child(index) : nullptr;
    Tile* tile = node ? node->GetComponent<Tile>() : nullptr;
    if (!tile)
        Log::Error(std::string("BoosterObject>") + caller + ": no tile " + std::to_string(index) + " on the track; skipped");
    return tile;
}

} // namespace

// The clips are bound first because the entry state may be one of the states that BindClips adds.
void BoosterObject::Awake() {
    BindClips();
    if (anim && !entryState.empty())
        anim->Play(entryState);
}

void BoosterObject::BindClips() {
    if (!anim)
        return;
    // The loop variable is a copy on purpose: the bound calls capture `this` and go into the
    // animator, while `clips` keeps its unbound events. An event with another name keeps the call
    // it came with.
    for (Engine::AnimationClip clip : clips) {
        for (auto& event : clip.Events) {
            if (event.Name == FireEvent)
                event.Call = [this] { OnAnimFireEvent(); };
            else if (event.Name == ExplosionEvent)
                event.Call = [this] { OnAnimExplosionEvent(); };
            else if (event.Name == Booster2EndEvent)
                event.Call = [this] { OnBooster2EndAims(); };
            else if (event.Name == Booster3EndEvent)
                event.Call = [this] { OnBooster3EndAims(); };
        }
        anim->AddState(std::move(clip));
    }
}

// Needs to run before the clip's events fire, since they read the side and the round data stored
// here.
void BoosterObject::Set(Side side, const Models::PlayerRoundInfo& newPlayerRoundInfo) {
    thisSide = side;
    newPlayerRoundInfoAfterBooster = newPlayerRoundInfo;
    // The activating player's half is the default place; the dice-lock case below overrides it.
    GetNode()->SetPosition(side == Side::Up ? posUp : posDown);
    switch (id) {
    case DiceLockKind: {
        // The glove stands on the opponent's half and takes the opponent's first die.
        GetNode()->SetPosition(side == Side::Up ? posDown : posUp);
        // The die taken here is given back in EndRoutine, which looks it up by the same opposite
        // side.
        if (auto* controller = GameplayController::Instance())
            if (Dice* dice = controller->DiceOf(OtherSide(side)))
                dice->DeactiveDice1();
        if (anim)
            anim->CrossFade(GloveState, 0);
        PlayBoosterSound(0);
        break;
    }
    case FireKind: PlayBoosterSound(1); break;
    case ExplosionKind: PlayBoosterSound(2); break;
    default: break;
    }
}

void BoosterObject::OnAnimFireEvent() {
    auto* controller = GameplayController::Instance();
    // Round data without a token list lays nothing.
    if (!controller || !hatFireObject || !newPlayerRoundInfoAfterBooster.TileTokens)
        return;
    Engine::Node* tiles = controller->GetTiles(thisSide);
    const auto& tokens = *newPlayerRoundInfoAfterBooster.TileTokens;
    Engine::Node* parent = GetNode()->Parent() ? GetNode()->Parent() : GetNode();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != TileToken::Nuke)
            continue;
        Tile* tile = TileAt(tiles, i, "OnAnimFireEvent");
        // A tile that already shows a nuke is passed over, so a hat flies only for a nuke that is
        // new. With nukes listed for tiles 2 and 5 and one already on 2, a single hat flies, to 5.
        if (!tile || tile->TileToken() == TileToken::Nuke)
            continue;
        // The copy starts where the hat template stands, but lives beside the booster object: the flight
        // outlasts the object.
        Engine::Node* copy = Engine::Node::Instantiate(*hatFireObject, parent);
        if (!copy)
            continue;
        copy->SetWorldPosition(hatFireObject->WorldPosition());
        copy->SetActive(true);
        auto* mover = copy->GetComponent<RandomCurvedMovement>();
        if (!mover) {
            Log::Error("BoosterObject>OnAnimFireEvent: the hat carries no RandomCurvedMovement");
            Engine::Node::Destroy(copy);
            continue;
        }
        // The flight ends later, so the tile is held by handle; if it is gone by then, the arrival
        // does nothing.
        Engine::Handle<Engine::Component> target = tile->GetHandle();
        mover->Set(tile->GetNode(), [target] {
            if (auto* arrived = static_cast<Tile*>(target.Get()))
                arrived->SetToken(TileToken::Nuke);
        });
    }
}

void BoosterObject::OnAnimExplosionEvent() {
    auto* controller = GameplayController::Instance();
    if (!controller || !gerenadeObject || !newPlayerRoundInfoAfterBooster.TileTokens)
        return;
    Engine::Node* tiles = controller->GetTiles(thisSide);
    const auto& tokens = *newPlayerRoundInfoAfterBooster.TileTokens;
    // As with the hats, the copies live beside this object, so that destroying it does not cut
    // their jumps short. Its own node is the fallback when it has no parent.
    Engine::Node* parent = GetNode()->Parent() ? GetNode()->Parent() : GetNode();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i] != TileToken::Grenade)
            continue;
        Tile* tile = TileAt(tiles, i, "OnAnimExplosionEvent");
        if (!tile)
            continue;
        Engine::Node* copy = Engine::Node::Instantiate(*gerenadeObject, parent);
        if (!copy)
            continue;
        copy->SetWorldPosition(GetNode()->WorldPosition());
        copy->SetActive(true);
        // The random sign lets the arc bend to either side, and the random height and length keep
        // several grenades from moving in step.
        const float height = Engine::Random::Range(JumpMinHeight, JumpMaxHeight) * (Engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f);
        const float seconds = Engine::Random::Range(JumpMinSeconds, JumpMaxSeconds);
        Engine::Handle<Engine::Component> target = tile->GetHandle();
        Engine::Tween::LocalJump(*copy, BoardSpace::PositionOf(*tile->GetNode(), *copy) + Engine::Vec3{GrenadeOffsetX, 0, 0},
            height, 1, seconds)
            .SetEase(Engine::Ease::InCubic)
            .OnComplete([target, copy] {
                // The token appears on landing, not at launch. The copy is destroyed in either
                // case, even when its tile no longer exists.
                if (auto* landed = static_cast<Tile*>(target.Get()))
                    landed->SetToken(TileToken::Grenade);
                Engine::Node::Destroy(copy);
            });
    }
}

// The end goes through the controller instead of straight to End, so that the controller drops its
// pointer before this object is destroyed.
void BoosterObject::OnBooster2EndAims() {
    if (auto* controller = GameplayController::Instance())
        controller->EndBooster(thisSide);
}

void BoosterObject::OnBooster3EndAims() {
    if (auto* controller = GameplayController::Instance())
        controller->EndBooster(thisSide);
}

// Other kinds have no closing step and stay on the board.
void BoosterObject::End() {
    if (id != DiceLockKind && id != FireKind && id != ExplosionKind)
        return;
    // A second call while the closing routine is waiting would start another one, and the node
    // would be destroyed twice.
    if (ending)
        return;
    ending = true;
    StartRoutine(EndRoutine());
}

Engine::Routine BoosterObject::EndRoutine() {
    switch (id) {
    case DiceLockKind: {
        if (anim)
            anim->Play(GloveReturnState);
        // The short wait gives the animator time to enter the return state, so that the length
        // read next belongs to that clip.
        co_await Engine::WaitMilliseconds(1);
        const float length = anim ? anim->CurrentClipLength() : 0.0f;
        // Seconds become whole milliseconds: a clip of 0.75 s waits 750. Without an animator the
        // length is 0 and the die comes back straight away.
        co_await Engine::WaitMilliseconds(static_cast<int>(std::floor(length * 1000)));
        // The die returns after the glove's clip has run. The controller is looked up again
        // because it may have gone during the waits.
        if (auto* controller = GameplayController::Instance())
            if (Dice* dice = controller->DiceOf(OtherSide(thisSide)))
                dice->ActivateDice1();
        break;
    }
    case FireKind: co_await Engine::WaitMilliseconds(Kind2EndMilliseconds); break;
    case ExplosionKind: co_await Engine::WaitMilliseconds(Kind3EndMilliseconds); break;
    default: co_return;
    }
    Engine::Node::Destroy(GetNode());
}

} // namespace Quillmere::Match
