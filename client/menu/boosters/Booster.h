#pragma once
// One card of the booster collection: draws its catalogue entry and the player's stock of it, is selected by
// a tap, and runs the ways to get the booster (buy one and play, a batch, the free booster on its timer, an
// advert) and the play button that takes it into matchmaking. The records it draws are entries of
// BoostersMenuManager::PlayerBoostersData, edited in place after OK replies only.
// NOTE: a card names its entry by catalogue position and finds the player's entry by booster id every time
// it needs it, rather than keeping pointers: a reward that unlocks a booster appends to the player's list,
// which moves its entries.

#include "client/menu/common/BoosterPicture.h"
#include "engine/scene/Component.h"
#include "engine/support/Math.h"
#include "messages/MenuMessages.h"

#include <cstddef>
#include <cstdint>

namespace Quillmere::Engine {
class Image;
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Account {
class Timer;
}

namespace Quillmere::Menu {

class BoostersMenuManager;

class Booster : public Engine::Component {
public:
    struct Views {
        Engine::Node* Root = nullptr;      // the card; also the part that scales when selected
        BoosterPicture Picture;
        Engine::Node* PlayButton = nullptr;
        Engine::Node* StockBadge = nullptr;
        Engine::TextLabel* StockLabel = nullptr;
        Engine::Node* BatchButton = nullptr;
        Engine::Node* PriceTag = nullptr;
        Engine::TextLabel* PriceLabel = nullptr;
        Engine::Node* UnlockTag = nullptr;
        Engine::TextLabel* UnlockLabel = nullptr;
        Engine::Node* DiceBadge = nullptr;
        Engine::Image* DicePicture = nullptr;
        Engine::Node* InfoButton = nullptr;
        Account::Timer* FreeBoosterTimer = nullptr;
    };

    static constexpr Engine::Vec3 NotSelectedScale{1, 1, 1};
    static constexpr Engine::Vec3 SelectedScale{1.2f, 1.2f, 1.2f};
    static constexpr float SelectSeconds = 0.2f;

    Booster() = default;
    // Copies the layout's views (a card made from the template), not the bound data.
    Booster(const Booster& other);

    void SetViews(const Views& value) {
        Engine::RequireViews(value, "Booster");
        views = value;
    }
    const Views& GetViews() const { return views; }
    void SetManager(BoostersMenuManager* value) { manager = value; }

    // Binds the card to the catalogue entry at `catalogueIndex` (and so to the player's entry for that
    // booster, if any) and draws it.
    void Initialize(std::size_t catalogueIndex);
    void Initialize();

    // The bound catalogue entry, or null (unbound, or fresh data without it).
    const Models::MenuBooster* MenuBooster() const;
    // The player's entry for the booster; null exactly when it is locked.
    Models::UnlockedMenuBoosterData* UnlockedData() const;
    bool IsLocked() const { return UnlockedData() == nullptr; }
    bool IsSelected() const { return isSelected; }

    void OnBoosterClick();
    void SelectBooster();
    void UnselectBooster();
    // Back to the not-selected scale at once, with the card and its badges and buttons hidden.
    void ResetCard();

    void OnPlayButtonClick();
    void OnBuyBoosterBatchButtonClick();
    void OnBoosterInfoButtonClick();

    void CheckBuyOneBooster();
    void OnFreeBoosterTimerEnd();
    void AfterGetBoosterSuccessfully(std::int32_t boosterAmount);
    void GoToMatchMaking();

    void Awake() override;
    static constexpr auto ReferenceFields() { return Engine::References<&Booster::views>{}; }

private:
    std::int32_t OneBoosterPrice() const;
    bool CanGetFromAd() const;

    Views views;
    BoostersMenuManager* manager = nullptr;
    std::size_t catalogueIndex = 0;
    bool bound = false;
    bool isSelected = false;
};

} // namespace Quillmere::Menu
