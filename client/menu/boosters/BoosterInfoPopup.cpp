/*
 * Fills the booster popup from an id and, as a separate step, its charge row; Initialize hides
 * that row, so ShowCharge has to come after it.
 */
#include "client/menu/boosters/BoosterInfoPopup.h"

#include "client/services/localization/Localize.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"

#include <string>
#include <utility>

namespace Quillmere::Menu {

void BoosterInfoPopup::Initialize(std::int32_t boosterID) {
    views.Picture.ShowBooster(boosterID);
    // Id 3 gives the keys booster_name_3 and booster_description_3.
    views.NameLabel->SetKey(NameKeyPrefix + std::to_string(boosterID));
    views.DescriptionLabel->SetKey(DescriptionKeyPrefix + std::to_string(boosterID));
    // Clears the row left by the booster shown before.
    views.ChargeRow->SetActive(false);
    if (Engine::Node* root = Root())
        root->SetActive(true);
}

void BoosterInfoPopup::ShowCharge(Engine::SpriteRef die, std::int32_t required) {
    if (!die || required <= 0)
        return;
    views.ChargeDie->SetSprite(std::move(die));
    views.ChargeLabel->SetKey(ChargeKey, {std::to_string(required)});
    views.ChargeRow->SetActive(true);
}

} // namespace Quillmere::Menu
