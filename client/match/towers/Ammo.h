#pragma once
// What a tower or nuke fires.

#include <cstdint>

namespace Quillmere::Match {

enum class Ammo : std::int32_t { Cannon = 0, Nuke = 1, Grenade = 2 };

inline const char* AmmoName(Ammo ammo) {
    switch (ammo) {
    case Ammo::Cannon: return "Cannon";
    case Ammo::Nuke: return "Nuke";
    case Ammo::Grenade: return "Grenade";
    }
    return "Unknown";
}

} // namespace Quillmere::Match
