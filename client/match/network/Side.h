#pragma once
// The two halves of the board: Down is the local player (lower half), Up the opponent.

#include <cstdint>

namespace Quillmere::Match {

enum class Side : std::int32_t { Down = 0, Up = 1 };

inline const char* SideName(Side side) { return side == Side::Down ? "Down" : "Up"; }
inline Side OtherSide(Side side) { return side == Side::Down ? Side::Up : Side::Down; }

} // namespace Quillmere::Match
