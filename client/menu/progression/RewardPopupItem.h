#pragma once
// One entry of the reward popup: the coins, or one booster with its count ("3x").

#include "client/menu/common/RewardRow.h"
#include "engine/scene/Component.h"
#include "messages/MenuMessages.h"

#include <cstdint>

namespace Quillmere::Menu {

class RewardPopupItem : public Engine::Component {
public:
    RewardPopupItem() = default;
    RewardPopupItem(const RewardPopupItem& other) : Component(other), views(other.views) {}

    void SetViews(const RewardRow& value) {
        Engine::RequireViews(value, "RewardPopupItem");
        views = value;
    }
    const RewardRow& GetViews() const { return views; }

    // Shown only for a positive amount.
    void Initialize(std::int32_t coin);
    void Initialize(const Models::BoosterResourceInfo& boosterResourceInfo);
    void Hide();
    bool IsShown() const;

    static constexpr auto ReferenceFields() { return Engine::References<&RewardPopupItem::views>{}; }

private:
    RewardRow views;
};

} // namespace Quillmere::Menu
