#pragma once
// Builds the progression road (a popup with its milestones grown from an inactive template inside a list
// read from the bottom up) and the shared reward popup.

namespace Quillmere::Engine {
class Node;
}

namespace Quillmere::Menu {

class ProgressionPopup;
class RewardPopup;

class ProgressionLayout {
public:
    // Node paths under the parent given to Build / BuildRewardPopup.
    static constexpr const char* RoadName = "ProgressionRoad/Popup";
    static constexpr const char* ListName = "ProgressionRoad/Popup/Window/List";
    static constexpr const char* ListContentName = "ProgressionRoad/Popup/Window/List/Content";
    static constexpr const char* ItemTemplateName = "ProgressionRoad/ItemTemplate";
    static constexpr const char* ItemClaimButton = "ClaimButton";
    static constexpr const char* RewardPopupName = "RewardPopup/Popup";
    static constexpr const char* RewardClaimButtonName = "RewardPopup/Popup/Window/ClaimButton";
    static constexpr const char* RewardItemsName = "RewardPopup/Popup/Window/Items";

    static ProgressionPopup* Build(Engine::Node* popups);
    static RewardPopup* BuildRewardPopup(Engine::Node* popups);
};

} // namespace Quillmere::Menu
