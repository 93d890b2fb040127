#pragma once
// One flying coin or trophy icon of the header: it bumps, jumps to the header's counter and bumps the
// counter's icon as it lands.

#include "engine/scene/Component.h"

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Menu {

class Coin_PrizeItem_VFX : public Engine::Component {
public:
    static constexpr float PunchSeconds = 0.35f;
    static constexpr float ShrinkSeconds = 0.35f;
    static constexpr float HolderPunchSeconds = 0.3f;
    static constexpr float HolderRestoreSeconds = 0.3f;
    static constexpr float DestroyDelaySeconds = 2;
    static constexpr const char* ReachedTargetFlag = "ReachedTarget";

    // Flies to `tagert` and bumps `coin_Holder` on arrival.
    void Set(Engine::Node* tagert, Engine::Node* coin_Holder);

    static constexpr auto ReferenceFields() { return Engine::References<&Coin_PrizeItem_VFX::icon, &Coin_PrizeItem_VFX::animator>{}; }

    Engine::Node* icon = nullptr;
    Engine::Animator* animator = nullptr;
    // Bounds of the flight time in seconds and of the arc height.
    float cycleLength1 = 1;
    float cycleLength2 = 3;
    float jumpPower1 = 1;
    float JumpPower2 = -1;
    // How far (layout units) each icon bursts out from where the icons appear while it pops, so that a
    // handful of icons fan out instead of leaving as one; none unless the template says.
    float scatterRadius = 0;

private:
    void Arrive(Engine::Node* holder);
};

} // namespace Quillmere::Menu
