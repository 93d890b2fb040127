#pragma once
// What the booster tests share: catalogue and stock entries, and a menu with the booster screen and the
// matchmaking popup built (200 coins, 50 trophies), opened on a player's booster data.

#include "tests/client/menu/MenuFixture.h"

#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersLayout.h"
#include "client/menu/matchmaking/MatchmakingLayout.h"
#include "client/menu/matchmaking/MatchmakingManager.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace Quillmere::Menu::Testing {

// An active booster in the catalogue: 30 coins each or 5 for 120 in a batch, 40 trophies per id to unlock.
inline Models::MenuBooster Catalogued(int id, Models::Rarity rarity, bool canBuyInBatch, bool byTrophy,
                                      bool canGetFromAd, int diceNumber) {
    Models::MenuBooster booster;
    booster.Id = id;
    booster.IsActive = true;
    booster.Rarity = rarity;
    booster.UnlockProperties = Models::BoosterUnlockProperties{byTrophy, 40 * id};
    booster.BuyProperties = Models::BoosterBuyProperties{30, canBuyInBatch, 5, 120};
    booster.GetFromAdProperties = Models::BoosterGetFromAdProperties{canGetFromAd};
    booster.GameplayProperties = Models::BoosterGameplayProperties{diceNumber, 4};
    return booster;
}

// The plain gold booster on three dice that trophies unlock.
inline Models::MenuBooster Catalogued(int id, bool canGetFromAd, bool canBuyInBatch = true) {
    return Catalogued(id, Models::Rarity::Gold, canBuyInBatch, true, canGetFromAd, 3);
}

// The player's stock of booster `id`, with the time its free booster comes when one is counting down.
inline Models::UnlockedMenuBoosterData Held(int id, int amount, std::optional<std::string> freeAt = std::nullopt) {
    return Models::UnlockedMenuBoosterData{id, amount, std::move(freeAt)};
}

class BoostersFixture : public MenuTest {
public:
    void SetUp() override {
        MenuTest::SetUp();
        Engine::Preferences::Shared().SetInt("Coin", 200);
        Engine::Preferences::Shared().SetInt("Trophy", 50);
        manager = BoostersLayout::Build(popups);
        matchmaking = MatchmakingLayout::Build(popups, false);
        BuildOwn();
        world.StepFrame();
    }

    void Open(const Models::PlayerBoostersData& data) {
        manager->Initialize(data);
        manager->Open();
        world.StepFrame();
    }

    // A booster screen whose only card is booster 1 (gold, batch, advert as asked) held with `amount` in
    // stock, adverts left as asked.
    void OpenOne(int amount, bool canGetFromAd, int adsLeft = 3, std::optional<std::string> freeAt = std::nullopt) {
        Models::PlayerBoostersData data;
        data.MenuBoosters = {Catalogued(1, canGetFromAd)};
        data.UnlockedBoosters = {Held(1, amount, std::move(freeAt))};
        data.RemainedAdCountForToday = adsLeft;
        data.AdCountResetDateTimeString = "2024,5,2,0,0,0";
        data.AdIntervalMinutes = 30;
        Open(data);
    }

    Booster* Card(std::size_t index) const { return manager->Boosters().at(index); }
    static bool Shown(const Engine::Node* node) { return node && node->ActiveSelf(); }

    BoostersMenuManager* manager = nullptr;
    MatchmakingManager* matchmaking = nullptr;

protected:
    // What a test class builds of its own, before the first frame starts the booster screen.
    virtual void BuildOwn() {}
};

} // namespace Quillmere::Menu::Testing
