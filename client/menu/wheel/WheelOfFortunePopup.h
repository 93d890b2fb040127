#pragma once
// The wheel: its slots drawn from the server's rewards, the spin request, the spin clip of the winning slot
// ("1" for slot 0, "2" for slot 1, ...), then the reward popup whose claim closes the wheel.

#include "client/services/popups/Popup.h"
#include "engine/time/Routine.h"
#include "messages/MenuMessages.h"

#include <memory>
#include <vector>

namespace Quillmere::Engine {
class Animator;
}

namespace Quillmere::Menu {

class RewardPopup;
class ShopWheelOfFortuneSectionManager;
class WheelOfFortuneItem;

class WheelOfFortunePopup : public Services::Popup {
public:
    struct Views {
        Engine::Animator* SpinAnimation = nullptr;
        std::vector<WheelOfFortuneItem*> Items;
        Engine::Nullable<ShopWheelOfFortuneSectionManager> Section; // null: the live section
        Engine::Nullable<RewardPopup> Reward;                 // null: RewardPopup::Instance()
    };

    static constexpr float SpinSeconds = 4.5f;
    // A spin whose reply never comes (refused as invalid, or lost with the connection) gives the wheel back
    // to the player after this long, so that it can be closed.
    static constexpr float SpinReplyTimeoutSeconds = 10;

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "WheelOfFortunePopup");
        views = value;
    }

    void Initialize(const std::vector<Models::WheelOfFortuneReward>& rewards);
    void OnSpinButtonClick();
    // Closes the wheel, except while it spins.
    void OnBackButtonClick() override;

    bool IsSpinning() const { return isSpinning; }
    const std::vector<Models::WheelOfFortuneReward>& Rewards() const { return rewards; }

private:
    Engine::Routine Spin(std::shared_ptr<Models::SpinWheelOfFortuneResponse> res);
    Engine::Routine WaitForSpinReply();

    Views views;
    std::vector<Models::WheelOfFortuneReward> rewards;
    bool isSpinning = false;
    Engine::RoutineHandle spin;
    Engine::RoutineHandle replyWait;
};

} // namespace Quillmere::Menu
