/*
 * Draws the booster screen from one static player record and keeps that record current. Start-up
 * stores the record, which needs no screen, and Open then activates the root and calls
 * Initialize() to redraw everything from it. Cards and popups call back into the manager for
 * popups, the coin label, dice pictures and the advert count. Server replies edit the record in
 * place, so whatever reads it afterwards sees the new values. At most one routine waits for the
 * daily advert reset, and each redraw restarts it.
 */
#include "client/menu/boosters/BoostersMenuManager.h"

#include "client/account/startup/MenuDataBounds.h"
#include "client/account/auth/PlayerPreferences.h"
#include "client/transport/request/RequestSender.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoosterInfoPopup.h"
#include "client/menu/boosters/BuyBoosterBatchPopup.h"
#include "client/menu/boosters/GetBoosterFromAdPopup.h"
#include "client/menu/common/MenuShellLinks.h"
#include "client/menu/common/WhileAlive.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

namespace Quillmere::Menu {

namespace {

// The picture catalogue reads booster rarities from the record kept here, also on screens without the
// booster collection.
void InstallRaritySource() {
    // The lambda captures nothing and returns the address of a static, so the pointer stays valid
    // when the screen is destroyed. Awake and StorePlayerBoostersData install the same source, so
    // it does not matter which runs first.
    Services::ResourcesStaticData::SetPlayerBoostersSource(
        []() -> const Models::PlayerBoostersData* { return &BoostersMenuManager::PlayerBoostersData; });
}

} // namespace

void BoostersMenuManager::Awake() {
    Slot::Register(this);
    InstallRaritySource();
}

void BoostersMenuManager::OnDestroy() {
    Slot::Clear(this);
    Popup::OnDestroy();
}

void BoostersMenuManager::Initialize(const Models::PlayerBoostersData& playerBoostersData) {
    StorePlayerBoostersData(playerBoostersData);
}

// Static, so the record can be stored before a screen exists. It replaces the whole record but
// redraws nothing; a shown screen keeps its old cards until Initialize() runs.
void BoostersMenuManager::StorePlayerBoostersData(const Models::PlayerBoostersData& playerBoostersData) {
    PlayerBoostersData = playerBoostersData;
    InstallRaritySource();
}

// Merges by booster ID, so an ID listed twice adds up: a held stock of 2 with purchases of 3 and 1
// ends at 6. Works without a screen, since only the redraw needs one.
void BoostersMenuManager::OnBoosterPurchased(const std::vector<Models::BoosterResourceInfo>& purchased) {
    auto& unlocked = PlayerBoostersData.UnlockedBoosters;
    if (!unlocked)
        unlocked.emplace();
    for (const Models::BoosterResourceInfo& each : purchased) {
        Models::UnlockedMenuBoosterData* entry = nullptr;
        for (Models::UnlockedMenuBoosterData& held : *unlocked)
            if (held.BoosterID == each.ID) {
                entry = &held;
                break;
            }
        if (!entry) {
            Models::UnlockedMenuBoosterData added;
            added.BoosterID = each.ID;
            unlocked->push_back(added);
            // Taken after push_back, which may move the vector's elements; the pointer is used
            // only within this pass of the loop.
            entry = &unlocked->back();
        }
        // Owning stock again drops the wait for a free booster, even when the entry was already
        // unlocked.
        entry->NextAvailableForFreeDateTimeString.reset();
        entry->RemainedAmount += each.Count;
    }
    if (BoostersMenuManager* screen = Instance(); screen && screen->IsActive())
        screen->Initialize();
}

void BoostersMenuManager::Open() {
    // Activated before drawing, because the daily wait that Initialize() starts gives up as soon
    // as IsActive() is false.
    if (Engine::Node* root = Root())
        root->SetActive(true);
    Initialize();
}

void BoostersMenuManager::Initialize() {
    UpdateCoinAmountInHeader();
    // Every card is reset first because cards are never removed: with 5 cards and a catalogue of
    // 3, cards 0 to 2 are drawn again and cards 3 and 4 stay reset.
    for (Booster* card : boosters)
        card->ResetCard();
    views.BatchPopup->DisablePopup();
    views.AdPopup->DisablePopup();
    views.InfoPopup->DisablePopup();

    const std::size_t count = PlayerBoostersData.MenuBoosters ? PlayerBoostersData.MenuBoosters->size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Grows the list by one card at a time, so a card's index in boosters is also its
        // catalogue position.
        if (i >= boosters.size()) {
            Engine::Node* node = Engine::Node::Instantiate(*views.CardTemplate, views.ListContainer);
            node->SetName("Booster" + std::to_string(i));
            auto* card = node->GetComponent<Booster>();
            card->SetManager(this);
            card->ResetCard();
            boosters.push_back(card);
        }
        boosters[i]->Initialize(i);
    }

    // Stopped even when no reset time follows, so that a redraw never leaves an older wait running
    // beside the new one.
    StopRoutine(dailyResetWait);
    if (PlayerBoostersData.AdCountResetDateTimeString)
        dailyResetWait = StartRoutine(DailyResetWait(
            Account::ServerTimeManager::SyncTimeWithServer(*PlayerBoostersData.AdCountResetDateTimeString)));
}

// The time is taken by value because the coroutine outlives the call that started it.
Engine::Routine BoostersMenuManager::DailyResetWait(Engine::DateTime resetAt) {
    // Runs only while the screen is shown: a closed screen redraws (and waits again) when it opens.
    co_await Engine::WaitUntil([this, resetAt] { return !IsActive() || Engine::Clock::LocalNow() >= resetAt; });
    // The wait also ends when the screen closes, so this check tells a reached reset time from a
    // closed screen.
    if (IsActive())
        SendResetBoosterFromAd();
}

void BoostersMenuManager::SendResetBoosterFromAd() {
    Networking::RequestSender::Send(Models::ResetBoosterFromAdRequest{},
        WhileAlive(*this, [this](const std::shared_ptr<Models::ResetBoosterFromAdResponse>& raw) {
            // The reply goes through Bounded before its numbers enter the record, which the popup
            // reads when it is redrawn below.
            const Models::ResetBoosterFromAdResponse res = Account::Bounds::Bounded(*raw);
            PlayerBoostersData.RemainedAdCountForToday = res.RemainedAdCountForToday;
            PlayerBoostersData.AdCountResetDateTimeString = res.AdCountResetDateTimeString;
            views.AdPopup->Initialize();
        }));
}

void BoostersMenuManager::ShowBuyBoosterBatchPopup(Booster* booster) {
    views.BatchPopup->Initialize(booster);
}

void BoostersMenuManager::ShowGetBoosterFromAdPopup(Booster* booster) {
    views.AdPopup->Initialize(booster);
}

void BoostersMenuManager::ShowBoosterInfo(std::int32_t boosterID) {
    if (!views.InfoPopup)
        return;
    views.InfoPopup->Initialize(boosterID);
    // An absent catalogue reads as an empty list. A booster without gameplay properties keeps what
    // Initialize showed, with no charge added.
    for (const Models::MenuBooster& booster : PlayerBoostersData.MenuBoosters.value_or(std::vector<Models::MenuBooster>{})) {
        if (booster.Id == boosterID && booster.GameplayProperties)
            views.InfoPopup->ShowCharge(GetDiceSprite(booster.GameplayProperties->DiceNumber),
                                        booster.GameplayProperties->RequiredDicesToFill);
    }
}

void BoostersMenuManager::UpdateCoinAmountInHeader() {
    views.CoinLabel->SetText(std::to_string(Account::PlayerPreferences::Coin()));
}

void BoostersMenuManager::UpdateRemainedAdCount() {
    --PlayerBoostersData.RemainedAdCountForToday;
}

void BoostersMenuManager::UnselectAllBoosters() {
    for (Booster* card : boosters)
        card->UnselectBooster();
}

// Dice numbers start at 1: with six sprites, 1 gives index 0, 6 gives index 5, and 0 or 7 gives a
// null sprite.
Engine::SpriteRef BoostersMenuManager::GetDiceSprite(int diceNumber) const {
    if (diceNumber < 1 || diceNumber > static_cast<int>(views.DiceSprites.size()))
        return nullptr;
    return views.DiceSprites[static_cast<std::size_t>(diceNumber - 1)];
}

void BoostersMenuManager::OnCoinPlusBtn() {
    // The screen closes whether or not a footer is found; only the page switch depends on it.
    if (IMenuFooter* footer = FindOnScreen(views.Footer, *this))
        footer->OnFooterButtonClick(CoinPageIndex);
    DisablePopup();
}

void BoostersMenuManager::OnBackButtonClick() {
    DisablePopup();
}

} // namespace Quillmere::Menu
