#include "client/match/board/Pawn.h"

#include "client/match/board/BoardSpace.h"
#include "client/match/board/MatchAudio.h"
#include "client/match/board/Tile.h"
#include "client/match/board/Token.h"
#include "client/match/controller/GameplayController.h"
#include "client/match/hud/GameplayUi.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"

namespace Quillmere::Match {

Pawn::StepTiming Pawn::TimingFor(float value) {
    if (value == 2)
        return {0.25f, 0.15f, 0.35f};
    if (value == 3)
        return {0.2f, 0.11f, 0.3f};
    return {0.3f, 0.15f, 0.35f};
}

void Pawn::Awake() {
    speed = StartSpeed;
    CollectTiles();
    // The opponent's steps are silent.
    if (views.side == Side::Down) {
        _pawnMoveAudioSource = std::make_unique<Engine::AudioSource>("PawnMove");
        _pawnMoveAudioSource->SetVolume(MoveVolume);
        _pawnMoveAudioSource->SetOutput(MatchAudio::SfxGroup());
    }
}

void Pawn::CollectTiles() {
    tiles.clear();
    for (const auto& child : views.tilesParent->Children())
        tiles.push_back(child->GetComponent<Tile>());
}

void Pawn::MovePawn(int stepsCount) {
    remainingSteps = stepsCount;
    StopRoutine(moveRoutine);
    moveRoutine = StartRoutine(MovePawnSteps());
}

void Pawn::MarkLap() {
    if (auto* controller = GameplayController::Instance())
        if (GameplayUi* ui = controller->Ui(views.side))
            ui->mustResetTiles = true;
}

Engine::Routine Pawn::MovePawnSteps() {
    if (remainingSteps <= 0 && !isAfterPlayerBack) {
        // A die of no steps (the value comes from the server) would leave the walk unreported and the local
        // player without new dice; it is reported as ended on the next frame, after the pick has been sent.
        Log::Warning("Pawn>MovePawnSteps: " + std::string(SideName(views.side)) + " asked to walk " +
                     std::to_string(remainingSteps) + " steps");
        co_await Engine::NextFrame();
        EndMove();
        co_return;
    }
    while (true) {
        if (remainingSteps <= 0)
            co_return;
        if (isAfterPlayerBack) {
            isAfterPlayerBack = false;
            co_return;
        }
        // The pace is read once per step, so a change in the middle of a walk shows from the next step.
        const StepTiming timing = TimingFor(speed);

        if (currentTileNumber >= GameplayController::TrackLength - 1) {
            currentTileNumber = 0;
            MarkLap();
        } else {
            ++currentTileNumber;
        }
        --remainingSteps;

        Tile* tile = currentTileNumber < static_cast<int>(tiles.size()) ? tiles[static_cast<std::size_t>(currentTileNumber)]
                                                                         : nullptr;
        if (!tile)
            Log::Error("Pawn>MovePawnSteps: " + std::string(SideName(views.side)) + " track has no tile " +
                       std::to_string(currentTileNumber));
        if (tile) {
            const Engine::Vec3 at = BoardSpace::PositionOf(*tile->GetNode(), *GetNode());
            // Linear across the board: the hop clip lifts the body on its arc meanwhile.
            Engine::Tween::LocalMove(*GetNode(), {at.x, at.y, PawnZ}, timing.hop).SetEase(Engine::Ease::Linear);
        }
        views.anim->SetSpeed(speed);
        views.anim->Play(JumpState);

        co_await Engine::WaitSeconds(timing.beforeLanding);
        if (isAfterPlayerBack) {
            isAfterPlayerBack = false;
            co_return;
        }

        const bool last = remainingSteps == 0;
        if (tile) {
            tile->PlayAnimationOnPawnMove(last);
            // Only the tile where the pawn stops gives up its token.
            if (last)
                tile->CollectToken(views.side);
        }
        if (_pawnMoveAudioSource)
            MatchAudio::PlayOnce(*_pawnMoveAudioSource, &Services::AudioManager::pawnMove);

        co_await Engine::WaitSeconds(timing.afterLanding);
        if (isAfterPlayerBack) {
            isAfterPlayerBack = false;
            co_return;
        }
        if (remainingSteps == 0)
            EndMove();
    }
}

void Pawn::EndMove() {
    if (auto* controller = GameplayController::Instance())
        controller->EndPawnMove(views.side);
}

void Pawn::ForceSetPos(int pos) {
    if (pos < 0 || pos >= static_cast<int>(tiles.size()) || !tiles[static_cast<std::size_t>(pos)]) {
        // The position comes from the server; one outside the track would leave the pawn nowhere.
        Log::Error("Pawn>ForceSetPos: " + std::string(SideName(views.side)) + " position " + std::to_string(pos) +
                   " is outside the track of " + std::to_string(tiles.size()) + " tiles; ignored");
        return;
    }
    isAfterPlayerBack = true;
    remainingSteps = 0;
    StopRoutine(moveRoutine);
    // The pawn stays where it is, mid-hop included, until the placement.
    Engine::Tween::Kill(*GetNode());
    StopRoutine(forceRoutine);
    forceRoutine = StartRoutine(ForceSetPosRoutine(pos));
}

Engine::Routine Pawn::ForceSetPosRoutine(int pos) {
    currentTileNumber = pos;
    Engine::NodeHandle tile = tiles[static_cast<std::size_t>(pos)]->GetNode()->GetHandle();
    co_await Engine::WaitMilliseconds(ForceSetPosMilliseconds);
    if (Engine::Node* node = tile.Get()) {
        Engine::Tween::Kill(*GetNode());
        const Engine::Vec3 at = BoardSpace::PositionOf(*node, *GetNode());
        GetNode()->SetPosition({at.x, at.y, PawnZ});
    }
    isAfterPlayerBack = false;
}

} // namespace Quillmere::Match
