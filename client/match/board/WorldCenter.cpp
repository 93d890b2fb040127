/*
 * Overwrites the node's world position on each update, so movement inherited from a parent does
 * not last.
 */
#include "client/match/board/WorldCenter.h"

#include "engine/scene/Node.h"

namespace Quillmere::Match {

void WorldCenter::Update(float) { GetNode()->SetWorldPosition({0, 0, 0}); }

} // namespace Quillmere::Match
