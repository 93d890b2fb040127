#pragma once
// The advert slots of the game. Only one exists: the rewarded video that earns a booster.

namespace Quillmere::Services {

enum class AdPlacement { Booster = 0 };

const char* AdPlacementName(AdPlacement placement);

} // namespace Quillmere::Services
