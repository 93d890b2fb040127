#pragma once
// Builds the main menu's header bar: avatar, coins, trophies and the menu button, with the flying coin and
// trophy icons' templates, and the manager behind them.

#include <functional>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class MenuHeaderManager;

class MenuHeaderLayout {
public:
    // Node paths under the parent given to Build.
    static constexpr const char* BarName = "Header/Bar";
    static constexpr const char* AvatarName = "Header/Bar/Avatar";
    // The coin counter is a button; the screen connects it to the footer (it opens the wheel's page).
    static constexpr const char* CoinButtonName = "Header/Bar/Coins";
    static constexpr const char* CoinLabelName = "Header/Bar/Coins/Label";
    static constexpr const char* TrophyLabelName = "Header/Bar/Trophies/Label";
    static constexpr const char* BurgerButtonName = "Header/Bar/BurgerButton";
    // The flying icons are created here, under the whole screen.
    static constexpr const char* EffectsName = "Header/Effects";
    static constexpr const char* FlyingIconName = "FlyingIcon";

    // Arc heights and flight times of the icons, in layout units and seconds.
    static constexpr float JumpPowerLow = 120;
    static constexpr float JumpPowerHigh = -120;
    static constexpr float FlightSecondsLow = 0.6f;
    static constexpr float FlightSecondsHigh = 1.2f;
    static constexpr float ScatterRadius = 140;

    // Builds under `parent` (the menu's canvas); returns the manager.
    // `closeProgressionRoad` closes the progression road when it is open.
    static MenuHeaderManager* Build(Engine::Node& parent, std::function<void()> closeProgressionRoad = {});
};

} // namespace Quillmere::Menu
