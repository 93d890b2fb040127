#include "client/menu/boosters/BoosterInfoPopup.h"

#include "client/services/localization/Localize.h"
#include "engine/scene/Node.h"

#include <string>

namespace Quillmere::Menu {

void BoosterInfoPopup::Initialize(std::int32_t boosterID) {
    views.Picture.ShowBooster(boosterID);
    views.NameLabel->SetKey(NameKeyPrefix + std::to_string(boosterID));
    views.DescriptionLabel->SetKey(DescriptionKeyPrefix + std::to_string(boosterID));
    if (Engine::Node* root = Root())
        root->SetActive(true);
}

} // namespace Quillmere::Menu
