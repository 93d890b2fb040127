#pragma once
// A font with its text materials, one per outline style.

#include <array>
#include <string>

namespace Quillmere::Services {

enum class Outline { NoOutline = 0, Black = 1 };
inline constexpr int OutlineCount = 2;

struct FontAssetDetails {
    std::string FontAsset;
    std::array<std::string, OutlineCount> MaterialPresets;

    const std::string& MaterialFor(Outline outline) const {
        const auto index = static_cast<std::size_t>(outline);
        return MaterialPresets[index < MaterialPresets.size() ? index : 0];
    }
};

} // namespace Quillmere::Services
