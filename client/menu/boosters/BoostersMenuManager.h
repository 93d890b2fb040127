#pragma once
// The booster collection screen (a popup): keeps the player's booster record for the whole process, draws one
// card per catalogue entry (grown from a template, never shrunk), opens the three small booster popups, merges
// rewarded boosters into the stock, and asks the server to reset the advert count when its daily reset comes.

#include "client/account/startup/IBoosterCollection.h"
#include "client/services/popups/Popup.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "engine/ui/Sprite.h"
#include "messages/MenuMessages.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Quillmere::Engine {
class Node;
class TextLabel;
} // namespace Quillmere::Engine

namespace Quillmere::Menu {

class Booster;
class BoosterInfoPopup;
class BuyBoosterBatchPopup;
class GetBoosterFromAdPopup;
class IMenuFooter;

class BoostersMenuManager : public Services::Popup, public Account::IBoosterCollection {
public:
    using Slot = Engine::SingletonSlot<BoostersMenuManager, Engine::SingletonPolicy::KeepLatest>;

    struct Views {
        Engine::Node* CardTemplate = nullptr; // an inactive card with its Booster component
        Engine::Node* ListContainer = nullptr;
        Engine::TextLabel* CoinLabel = nullptr;
        BuyBoosterBatchPopup* BatchPopup = nullptr;
        GetBoosterFromAdPopup* AdPopup = nullptr;
        BoosterInfoPopup* InfoPopup = nullptr;
        std::vector<Engine::SpriteRef> DiceSprites; // entry k-1 shows dice number k
        Engine::Nullable<IMenuFooter> Footer; // null: the screen's footer, if any
    };

    static constexpr int CoinPageIndex = 0;

    // The player's boosters, set at start-up, edited in place after OK replies, read by the cards, the popups
    // and the picture catalogue.
    static inline Models::PlayerBoostersData PlayerBoostersData;

    static BoostersMenuManager* Instance() { return Slot::Instance(); }

    // The start-up requests' hand-over: stores the record (a copy).
    void Initialize(const Models::PlayerBoostersData& playerBoostersData) override;
    static void StorePlayerBoostersData(const Models::PlayerBoostersData& playerBoostersData);
    // Adds rewarded boosters to the stock, unlocking those the player lacked; redraws a shown screen.
    static void OnBoosterPurchased(const std::vector<Models::BoosterResourceInfo>& boosters);

    // Shows the screen and draws it.
    void Open();
    // Redraws the whole screen.
    void Initialize();

    void ShowBuyBoosterBatchPopup(Booster* booster);
    void ShowGetBoosterFromAdPopup(Booster* booster);
    void ShowBoosterInfo(std::int32_t boosterID);
    void UpdateCoinAmountInHeader();
    void UpdateRemainedAdCount();
    void UnselectAllBoosters();
    Engine::SpriteRef GetDiceSprite(int diceNumber) const;

    void OnCoinPlusBtn();
    // Closes the screen at once (no closing animation).
    void OnBackButtonClick() override;

    void SetViews(Views value) {
        Engine::RequireViews(value, "BoostersMenuManager");
        views = std::move(value);
    }
    const Views& GetViews() const { return views; }
    const std::vector<Booster*>& Boosters() const { return boosters; }
    bool IsWaitingForAdReset() const { return dailyResetWait.IsRunning(); }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine DailyResetWait(Engine::DateTime resetAt);
    void SendResetBoosterFromAd();

    Views views;
    std::vector<Booster*> boosters;
    Engine::RoutineHandle dailyResetWait;
};

} // namespace Quillmere::Menu
