#pragma once
// The popup that tells what a booster does: its picture, its name, its description, and the die that charges
// it with how many of them it needs.

#include "client/menu/common/BoosterPicture.h"
#include "client/services/popups/Popup.h"
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string>

namespace Quillmere::Engine {
class Image;
class Node;
} // namespace Quillmere::Engine

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Menu {

class BoosterInfoPopup : public Services::Popup {
public:
    struct Views {
        BoosterPicture Picture;
        Services::Localize* NameLabel = nullptr;
        Services::Localize* DescriptionLabel = nullptr;
        Engine::Node* ChargeRow = nullptr;
        Engine::Image* ChargeDie = nullptr;
        Services::Localize* ChargeLabel = nullptr;
    };
    // "#" is the number of matching dice the booster needs.
    static constexpr const char* ChargeKey = "booster_info_charge";

    static constexpr const char* NameKeyPrefix = "booster_name_";
    static constexpr const char* DescriptionKeyPrefix = "booster_description_";

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "BoosterInfoPopup");
        views = value;
    }
    void Initialize(std::int32_t boosterID);
    // Shows the die that charges the booster and how many it needs; without them the row stays hidden.
    void ShowCharge(Engine::SpriteRef die, std::int32_t required);

private:
    Views views;
};

} // namespace Quillmere::Menu
