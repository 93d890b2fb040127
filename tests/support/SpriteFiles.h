#pragma once
// Pictures a composed screen names that the window could not draw: those with no file among the sprites.

#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <filesystem>
#include <set>
#include <string>

namespace Quillmere::TestSupport {

// The names of the pictures under `root`, hidden ones included, with neither an SVG nor a PNG file in
// `spriteDirectory` (the window would draw each as a placeholder).
inline std::set<std::string> PicturesWithoutFile(Engine::Node& root, const std::filesystem::path& spriteDirectory) {
    std::set<std::string> missing;
    for (const Engine::Image* image : root.GetComponentsInChildren<Engine::Image>(true)) {
        const Engine::SpriteRef& sprite = image->GetSprite();
        if (!sprite || sprite->Name.empty())
            continue;
        if (!std::filesystem::is_regular_file(spriteDirectory / (sprite->Name + ".svg")) &&
            !std::filesystem::is_regular_file(spriteDirectory / (sprite->Name + ".png")))
            missing.insert(sprite->Name);
    }
    return missing;
}

} // namespace Quillmere::TestSupport
