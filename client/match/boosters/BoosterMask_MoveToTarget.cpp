/*
 * Copies the target's world position once; a showing without a target does not use up that one
 * move.
 */
#include "client/match/boosters/BoosterMask_MoveToTarget.h"

#include "engine/scene/Node.h"

namespace Quillmere::Match {

void BoosterMask_MoveToTarget::OnEnable() {
    if (hasActivated || !target)
        return;
    GetNode()->SetWorldPosition(target->WorldPosition());
    hasActivated = true;
}

} // namespace Quillmere::Match
