#pragma once
// One side's pawn: walks the side's closed track of 24 tiles one hop at a time, at a pace that quickens in
// the last half-minute, marks a completed lap on the side's HUD (the next token update re-lays the track),
// and can be placed on a tile by force after a resynchronisation.

#include "client/match/network/Side.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Quillmere::Engine {
class Animator;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Match {

class Tile;

class Pawn : public Engine::Component {
public:
    static constexpr const char* JumpState = "PawnJump";
    static constexpr float PawnZ = -4;
    static constexpr float StartSpeed = 2;
    static constexpr int ForceSetPosMilliseconds = 400;
    static constexpr float MoveVolume = 0.1f;

    // The three times of one step at a pace.
    struct StepTiming {
        float hop;
        float beforeLanding;
        float afterLanding;
    };
    // 2 and 3 have their own timings (compared exactly); any other pace walks slowly.
    static StepTiming TimingFor(float speed);

    struct Views {
        Side side = Side::Down;
        Engine::Animator* anim = nullptr;
        // The side's track parent: its children are the tiles in track order.
        Engine::Node* tilesParent = nullptr;
    };
    void SetViews(const Views& value) {
        Engine::RequireViews(value, "Pawn");
        views = value;
    }
    const Views& GetViews() const { return views; }
    Side GetSide() const { return views.side; }

    // Filled at creation from the children of tilesParent, in child order.
    std::vector<Tile*> tiles;
    int currentTileNumber = 0;
    int remainingSteps = 0;
    float speed = StartSpeed;
    Engine::RoutineHandle moveRoutine;
    // A forced placement is in progress; a walk that still runs ends at its next check.
    bool isAfterPlayerBack = false;

    void MovePawn(int stepsCount);
    Engine::Routine MovePawnSteps();
    // A position outside the track is logged and ignored.
    void ForceSetPos(int pos);
    void EndMove();
    void SetSpeed(float value) { speed = value; }

    bool IsWalking() const { return moveRoutine.IsRunning(); }
    // Only the local pawn has a step sound.
    const Engine::AudioSource* PawnMoveAudioSource() const { return _pawnMoveAudioSource.get(); }

    void Awake() override;

private:
    Engine::Routine ForceSetPosRoutine(int pos);
    void CollectTiles();
    void MarkLap();

    Views views;
    std::unique_ptr<Engine::AudioSource> _pawnMoveAudioSource;
    Engine::RoutineHandle forceRoutine;
};

} // namespace Quillmere::Match
