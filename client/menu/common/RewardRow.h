#pragma once
// One reward entry, as the reward popup, the wheel's slots and the road's milestones show it: either the coin
// picture or a booster picture, with a count.

#include "client/menu/common/BoosterPicture.h"

#include <cstdint>
#include <string>

namespace Quillmere::Engine {
class TextLabel;
}

namespace Quillmere::Menu {

struct RewardRow {
    static constexpr const char* CoinPictureName = "Coin";
    static constexpr const char* BoosterViewName = "Booster";
    static constexpr const char* CountName = "Count";

    Engine::Node* Root = nullptr;
    Engine::Node* CoinPicture = nullptr;
    BoosterPicture Booster; // Booster.Root is the booster picture view
    Engine::TextLabel* Count = nullptr;

    static RewardRow Build(Engine::Node* parent, const char* name, Engine::RectTransform rect);

    // The coin picture on, the booster view off, the count label = `coin`.
    void ShowCoin(std::int32_t coin) const;
    // The booster view on with these pictures, the coin picture off, the count label = `count`.
    void ShowBooster(Engine::SpriteRef picture, Engine::SpriteRef frame, const std::string& count) const;
};

} // namespace Quillmere::Menu
