#pragma once
// One side's nuke: a missile that shows itself ready once charged and flies across the board when fired.

#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Match {

class Nuke : public Engine::Component {
public:
    static constexpr const char* MovementState = "NukeMissile_Movement";
    static constexpr const char* ActivatedState = "Nuke_Activated";
    static constexpr int LaunchMilliseconds = 1000;

    Engine::Animator* anim = nullptr;
    // A launch is in its first second.
    bool isShooting = false;

    void Ready();
    void Shoot();

private:
    Engine::Routine ReadyRoutine();
    Engine::Routine ShootRoutine();
};

} // namespace Quillmere::Match
