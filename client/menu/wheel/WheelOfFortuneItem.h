#pragma once
// One slot of the wheel: the coins or the boosters it gives.

#include "client/menu/common/RewardRow.h"
#include "engine/scene/Component.h"
#include "messages/MenuMessages.h"

namespace Quillmere::Menu {

class WheelOfFortuneItem : public Engine::Component {
public:
    void SetViews(const RewardRow& value) {
        Engine::RequireViews(value, "WheelOfFortuneItem");
        views = value;
    }
    const RewardRow& GetViews() const { return views; }

    void Initialize(const Models::WheelOfFortuneReward& wheelOfFortuneReward);

private:
    RewardRow views;
};

} // namespace Quillmere::Menu
