#pragma once
// Moves its node to a target's position the first time it is shown; later showings leave it where it is.

#include "engine/scene/Component.h"

namespace Quillmere::Match {

class BoosterMask_MoveToTarget : public Engine::Component {
public:
    Engine::Node* target = nullptr;
    bool hasActivated = false;

    void OnEnable() override;
    static constexpr auto ReferenceFields() { return Engine::References<&BoosterMask_MoveToTarget::target>{}; }
};

} // namespace Quillmere::Match
