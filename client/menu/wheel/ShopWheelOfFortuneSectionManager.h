#pragma once
// The wheel-of-fortune section of the menu: a countdown to the next free spin, then "spin available", and
// the button that opens the wheel once the spin is ready.

#include "client/account/startup/IWheelOfFortuneSection.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "messages/MenuMessages.h"

#include <string>

namespace Quillmere::Services {
class Localize;
}

namespace Quillmere::Account {
class Timer;
}

namespace Quillmere::Menu {

class WheelOfFortunePopup;

class ShopWheelOfFortuneSectionManager : public Engine::Component, public Account::IWheelOfFortuneSection {
public:
    using Slot = Engine::SingletonSlot<ShopWheelOfFortuneSectionManager, Engine::SingletonPolicy::KeepLatest>;

    struct Views {
        WheelOfFortunePopup* Popup = nullptr;
        Services::Localize* TimerLocalize = nullptr;
        Account::Timer* Timer = nullptr; // counts on TimerLocalize; no view of its own to hide
    };

    static constexpr const char* TimerKey = "wheel_of_fortune_timer";
    static constexpr const char* AvailableKey = "wheel_of_fortune_available";

    static ShopWheelOfFortuneSectionManager* Instance() { return Slot::Instance(); }

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "ShopWheelOfFortuneSectionManager");
        views = value;
    }
    const Views& GetViews() const { return views; }

    void Initialize(const Models::PlayerWheelOfFortuneConfig& wheelOfFortuneConfig);
    void SetWheelOfFortuneConfig(const Models::PlayerWheelOfFortuneConfig& wheelOfFortuneConfig) override;
    void InitializeTimer() override;
    void OnSpinReady();
    void UpdateNextSpinTime(const std::string& nextSpinDateTimeString);
    void OnWheelOfFurtuneButtonInShopClick();

    bool IsSpinReady() const { return isSpinReady; }
    const Models::PlayerWheelOfFortuneConfig& Config() const { return wheelOfFortuneConfig; }

    void Awake() override;
    void OnDestroy() override;

private:
    Views views;
    Models::PlayerWheelOfFortuneConfig wheelOfFortuneConfig;
    bool isSpinReady = false;
};

} // namespace Quillmere::Menu
