#pragma once
// The trophy progression road (a popup): one milestone per reward, grown from a template inside a scrolling
// list read from the bottom up, with the bar segments of the player's trophies and one claim button at a
// time, the lowest claimable milestone's.

#include "client/account/startup/IProgressionRoad.h"
#include "client/services/popups/Popup.h"
#include "engine/scene/SingletonSlot.h"
#include "messages/MenuMessages.h"

#include <cstddef>
#include <vector>

namespace Quillmere::Engine {
class Node;
class ScrollView;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class IHeaderAvatar;
class ProgressionItem;

class ProgressionPopup : public Services::Popup, public Account::IProgressionRoad {
public:
    using Slot = Engine::SingletonSlot<ProgressionPopup, Engine::SingletonPolicy::KeepLatest>;

    struct Views {
        Engine::Node* ItemTemplate = nullptr; // an inactive milestone with its ProgressionItem
        Engine::Node* ListContainer = nullptr;
        Engine::ScrollView* List = nullptr;
        Engine::Nullable<IHeaderAvatar> HeaderAvatar; // null: the screen's header
    };

    // The player's milestones in ascending trophy order; set at start-up, edited in place by claims.
    static inline std::vector<Models::PlayerProgressionReward> ProgressionRewards;

    static ProgressionPopup* Instance() { return Slot::Instance(); }

    // The start-up hand-over: stores the list and redraws the lobby's summary.
    void Initialize(const std::vector<Models::PlayerProgressionReward>& progressionRewards) override;
    static void StoreProgressionRewards(const std::vector<Models::PlayerProgressionReward>& progressionRewards);
    // Draws and opens the road.
    void Initialize();
    void OnRewardClaimed(std::size_t index);
    // Closes the road at once and shows the header's avatar again.
    void OnBackButtonClick() override;

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "ProgressionPopup");
        views = value;
    }
    const std::vector<ProgressionItem*>& Items() const { return progressionItems; }
    // The bar fraction of a milestone at `required` after one at `previous`, for `trophies`.
    static float FillFraction(int trophies, int previous, int required);

    void Awake() override;
    void OnDestroy() override;

private:
    Views views;
    std::vector<ProgressionItem*> progressionItems;
};

} // namespace Quillmere::Menu
