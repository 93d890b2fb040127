#pragma once
// The main menu's header: coins, trophies and the player's avatar. A rise in coins or trophies flies icons
// to the counter while the counter climbs to the new amount; one sound plays per update.

#include "client/account/startup/IMenuHeader.h"
#include "client/menu/common/MenuShellLinks.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/time/Routine.h"

#include <functional>

namespace Quillmere::Engine {
class Image;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class Coin_PrizeItem_VFX;

class MenuHeaderManager : public Engine::Component, public Account::IMenuHeader, public IHeaderAvatar {
public:
    using Slot = Engine::SingletonSlot<MenuHeaderManager, Engine::SingletonPolicy::KeepLatest>;
    static MenuHeaderManager* Instance() { return Slot::Instance(); }

    static constexpr int MaxIcons = 20;
    static constexpr int MinIcons = 4;
    static constexpr int FlightDelayMilliseconds = 1000;
    static constexpr int CountMilliseconds = 1000;

    struct Views {
        Engine::Node* AvatarView = nullptr;
        Engine::Image* Avatar = nullptr;
        Engine::TextLabel* TrophyLabel = nullptr;
        Engine::TextLabel* CoinLabel = nullptr;
        // Hidden icons the flying effects are copied from; the copies go under `EffectsParent`.
        Coin_PrizeItem_VFX* CoinVfx = nullptr;
        Coin_PrizeItem_VFX* TrophyVfx = nullptr;
        Engine::Node* EffectsParent = nullptr;
        Engine::Node* CoinTarget = nullptr;
        Engine::Node* TrophyTarget = nullptr;
        Engine::Node* CoinHolder = nullptr;
        Engine::Node* TrophyHolder = nullptr;
        // Closes the progression road when it is open (the menu button leaves it).
        std::function<void()> CloseProgressionRoad;
    };

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "MenuHeaderManager");
        views = value;
    }

    // How many icons fly for a gain: 4 for gains of 1-4, one per unit up to 20.
    static int IconCount(int addedValue);

    void UpdateResourcesInHeader(int finalCoin, int finalTrophy) override;
    void GenerateCoinVfx(int addedValue, int startValue);
    void GenerateTrophyVfx(int addedValue, int startValue);
    void UpdateAvatarInHeader();
    void EnableAvatar() override;
    void DisableAvatar() override;
    // Bound to the avatar and menu buttons.
    void OnMyAvatarClicked();
    void OnBurgerBtnClicked();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void GenerateVfx(Coin_PrizeItem_VFX* vfxTemplate, Engine::Node* target, Engine::Node* holder, int addedValue);
    Engine::Routine CountUp(Engine::TextLabel* label, int (*stored)(), int addedValue, int startValue, int icons);

    Views views;
};

} // namespace Quillmere::Menu
