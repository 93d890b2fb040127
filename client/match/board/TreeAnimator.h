#pragma once
// Scenery: plays a state picked at random from its list, at start and whenever its animation ends, never the
// same one twice in a row unless the list holds only one.

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Match {

class TreeAnimator : public Engine::Component {
public:
    Engine::Animator* animator = nullptr;
    std::vector<std::string> animationStates;

    void Start() override;
    void Update(float dt) override;

    const std::string& LastState() const { return lastState; }

private:
    void PlayNext();

    std::string lastState;
    bool playing = false;
};

} // namespace Quillmere::Match
