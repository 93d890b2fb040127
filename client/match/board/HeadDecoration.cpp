/*
 * OnEnable keeps its random pick in shown, so that OnDisable hides that same node.
 */
#include "client/match/board/HeadDecoration.h"

#include "engine/scene/Node.h"
#include "engine/support/Random.h"

namespace Quillmere::Match {

void HeadDecoration::OnEnable() {
    shown = Engine::Random::Range(0, 2) == 0 ? first : second;
    // A pick left null shows nothing this time.
    if (shown)
        shown->SetActive(true);
}

void HeadDecoration::OnDisable() {
    if (shown)
        shown->SetActive(false);
    shown = nullptr;
}

} // namespace Quillmere::Match
