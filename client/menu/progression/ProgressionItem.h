/*
 * Pairs the card's view pointers with the index and reward of the milestone it currently shows.
 * SetViews and SetRoad wire a card once; Initialize fills it and may run again when the road
 * redraws. The claim path works from the stored index and reward, so Initialize must come before a
 * click.
 */
#pragma once
// One milestone of the progression road: its trophy requirement, the bar segment up to it, its reward, and
// the claim button while it may be claimed.

#include "client/menu/common/RewardRow.h"
#include "engine/scene/Component.h"
#include "messages/MenuMessages.h"

#include <cstddef>

namespace Quillmere::Engine {
class Image;
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Account {
class IMenuHeader;
}

namespace Quillmere::Menu {

class ProgressionPopup;
class RewardPopup;

class ProgressionItem : public Engine::Component {
public:
    struct Views {
        Engine::Node* ClaimedBackground = nullptr;
        Engine::Node* ClaimButton = nullptr;
        Engine::Node* Lock = nullptr;
        Engine::Node* AlreadyClaimed = nullptr;
        Engine::TextLabel* RequiredTrophyLabel = nullptr;
        Engine::Image* BarFill = nullptr;
        RewardRow Reward;
    };

    ProgressionItem() = default;
    // Copies the wiring only: index_ and reward start from their defaults, so a copied card needs
    // its own Initialize.
    ProgressionItem(const ProgressionItem& other) : Component(other), views(other.views), road(other.road) {}

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "ProgressionItem");
        views = value;
    }
    const Views& GetViews() const { return views; }
    void SetRoad(ProgressionPopup* value) { road = value; }

    void Initialize(std::size_t index, const Models::PlayerProgressionReward& playerProgressionReward, bool canClaim,
                    float fillAmount);
    void SetCanClaimUI(bool canClaim);
    void SetClaimedUI();
    void OnClaimButtonClick();

    std::size_t Index() const { return index_; }

    void Awake() override;
    static constexpr auto ReferenceFields() { return Engine::References<&ProgressionItem::views>{}; }

private:
    void OnClaimed();

    Views views;
    // When null, a claim reports to ProgressionPopup::Instance() instead.
    ProgressionPopup* road = nullptr;
    // Position in ProgressionPopup::ProgressionRewards, sent as the RewardIndex of a claim.
    std::size_t index_ = 0;
    Models::ResourceInfo reward;
};

} // namespace Quillmere::Menu
