/*
 * Chains animator states without end: Start plays the first pick, and Update asks PlayNext for
 * another once the current clip's time reaches its length. lastState ties the two together,
 * because Update acts only while the animator still reports the state that PlayNext requested.
 */
#include "client/match/board/TreeAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/support/Log.h"
#include "engine/support/Random.h"

namespace Quillmere::Match {

void TreeAnimator::Start() {
    if (!animator) {
        Log::Warning("TreeAnimator: no animator; switched off");
        SetEnabled(false);
        return;
    }
    if (animationStates.empty()) {
        Log::Debug("No animation states specified.");
        return;
    }
    PlayNext();
}

void TreeAnimator::Update(float) {
    if (!playing || !animator || animator->CurrentStateName() != lastState)
        return;
    if (animator->CurrentTime() >= animator->CurrentClipLength())
        PlayNext();
}

void TreeAnimator::PlayNext() {
    // Never the same state twice in a row: draw among the others (all of them when none differs).
    std::vector<const std::string*> others;
    for (const std::string& state : animationStates)
        if (state != lastState)
            others.push_back(&state);
    // The list's size is the upper bound of the draw, so the index stays valid only because Range
    // leaves that bound out.
    std::string next = others.empty()
        ? animationStates.front()
        : *others[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(others.size())))];
    lastState = next;
    playing = true;
    animator->Play(next);
}

} // namespace Quillmere::Match
