#pragma once
// Builds one side's HUD in the board's world units: avatar and name, health bar with its trailing bar and
// text, nuke counter with the fire button (local side only), the booster card, and the two markers.

#include "client/match/network/Side.h"
#include "engine/support/Math.h"

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Match {

class GameplayUi;

class GameplayUiLayout {
public:
    static constexpr const char* DownName = "HudDown";
    static constexpr const char* UpName = "HudUp";
    static constexpr const char* HealthFillName = "Health/Fill";
    static constexpr const char* HealthTextName = "Health/Text";
    static constexpr const char* NukeTextName = "Nuke/Text";
    static constexpr const char* NukeButtonName = "Nuke/FireButton";
    static constexpr const char* BoosterCardName = "BoosterCard";
    static constexpr const char* BoosterTextName = "BoosterCard/Text";
    static constexpr float FireButtonSeconds = 0.3f;

    struct Templates {
        Engine::Node* damagePop = nullptr;
        Engine::Node* healPop = nullptr;
    };

    // The HUD is built inactive-ready: the caller activates the screen once every part is wired.
    static GameplayUi* Build(Engine::Node& parent, Side side, Engine::Vec3 position, const Templates& templates);
};

} // namespace Quillmere::Match
