#pragma once
// The booster card picture every booster view shares: the rarity frame with the booster's picture on it.

#include "engine/scene/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <cstdint>

namespace Quillmere::Engine {
class Image;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

struct BoosterPicture {
    static constexpr const char* FrameName = "Frame";
    static constexpr const char* PictureName = "Frame/Picture";

    Engine::Node* Root = nullptr;
    Engine::Image* Frame = nullptr;
    Engine::Image* Picture = nullptr;

    static BoosterPicture Build(Engine::Node* parent, const char* name, Engine::RectTransform rect);

    void Show(Engine::SpriteRef picture, Engine::SpriteRef frame) const;
    // The unlocked picture of a booster and the frame of its rarity in the player's catalogue.
    void ShowBooster(std::int32_t boosterID) const;
};

} // namespace Quillmere::Menu
