#pragma once
// Builds the wheel of fortune: the section on its menu page (countdown label and button) and the wheel popup
// with its slots around the wheel and one spin clip per slot, "1" to "8", each 4.5 seconds long and coming to
// rest with its slot under the pointer.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class ShopWheelOfFortuneSectionManager;

class WheelOfFortuneLayout {
public:
    // Node paths under the page given to Build.
    static constexpr const char* SectionName = "WheelOfFortuneSection";
    static constexpr const char* SectionButtonName = "WheelOfFortuneSection/Button";
    static constexpr const char* SectionLabelName = "WheelOfFortuneSection/Button/Timer";
    // Node paths under the popup parent given to Build.
    static constexpr const char* PopupName = "WheelOfFortune/Popup";
    static constexpr const char* WheelName = "WheelOfFortune/Popup/Window/Wheel";
    static constexpr const char* SpinButtonName = "WheelOfFortune/Popup/Window/SpinButton";

    static constexpr int SlotCount = 8;
    static constexpr float SpinSeconds = 4.5f;
    static constexpr int FullTurns = 4;
    // How far a spin first pulls back, and how far it runs past its slot before settling (degrees).
    static constexpr float WindUpDegrees = 8;
    static constexpr float SettleDegrees = 3;
    // How long before the end of its clip a spin is at rest on its slot.
    static constexpr float RestBeforeEndSeconds = 0.25f;

    // The section under `page`, the popup under `popups` (a layer above the pages).
    static ShopWheelOfFortuneSectionManager* Build(Engine::Node* page, Engine::Node* popups);
};

} // namespace Quillmere::Menu
