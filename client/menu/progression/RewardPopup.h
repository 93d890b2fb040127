#pragma once
// The main menu's reward window: the coins and boosters just won. Its claim button credits the coins
// through the header and the boosters to the collection, then runs the caller's follow-up; the back key
// never dismisses it. Entries are grown from a template as a reward needs them.

#include "client/services/popups/Popup.h"
#include "messages/MenuMessages.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Account {
class IMenuHeader;
}

namespace Quillmere::Menu {

class RewardPopupItem;

class RewardPopup : public Services::Popup {
public:
    using Action = std::function<void()>;

    struct Views {
        Engine::Node* ItemTemplate = nullptr; // an inactive entry with its RewardPopupItem
        Engine::Node* ItemContainer = nullptr;
        Engine::Nullable<Account::IMenuHeader> Header; // null: the screen's header
    };

    // The stored popup, or the screen's (hidden ones too), which is then stored.
    static RewardPopup* Instance();

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "RewardPopup");
        views = value;
    }

    void Initialize(std::int32_t coin, const std::vector<Models::BoosterResourceInfo>& boosterRewards,
                    Action afterRewardClaimed);
    void OnClaimButtonClick();
    void OnBackButtonClick() override {}

    // items[0] is the coin entry, items[1..] the boosters.
    const std::vector<RewardPopupItem*>& Items() const { return items; }

    void Awake() override;
    void OnDestroy() override;

private:
    RewardPopupItem* Item(std::size_t index);

    Views views;
    std::vector<RewardPopupItem*> items;
    Action afterRewardClaimed;
};

} // namespace Quillmere::Menu
