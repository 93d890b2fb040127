/*
 * Draws one booster card from the shared menu data and turns taps into play, purchase or
 * free-claim flows. Initialize looks up the catalogue and player entries and sets the views; Play
 * then leads to matchmaking, the advert popup or a one-booster purchase, depending on stock.
 * Purchases and free claims both end in AfterGetBoosterSuccessfully, which edits the player's
 * entry and redraws. The card must first be bound with Initialize(index): until then the lookups
 * return null, and selecting or playing does nothing.
 */
#include "client/menu/boosters/Booster.h"

#include "client/transport/request/RequestSender.h"
#include "client/account/time/ServerTimeManager.h"
#include "client/account/time/Timer.h"
#include "client/menu/boosters/BoosterPurchase.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/common/MenuPictures.h"
#include "client/menu/common/WhileAlive.h"
#include "client/menu/matchmaking/MatchmakingManager.h"
#include "client/services/ads/RewardedAdManager.h"
#include "client/services/analytics/AnalyticsManager.h"
#include "client/services/notifications/LocalNotificationManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/animation/Tween.h"
#include "engine/animation/TweenManager.h"
#include "engine/scene/Node.h"
#include "engine/support/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <memory>
#include <string>

namespace Quillmere::Menu {
namespace {

using Services::AnalyticsManager;

// A null node, or one without a Button, is passed over without a message, so such a view simply
// does not react to taps.
void Subscribe(Engine::Node* node, std::function<void()> action) {
    if (!node)
        return;
    if (auto* button = node->GetComponent<Engine::Button>())
        button->OnClick().Subscribe(std::move(action));
}

} // namespace

// Leaves catalogueIndex, bound and isSelected at their defaults, so a copy reports no entry until
// Initialize(index) is called on it, even when the source was bound.
Booster::Booster(const Booster& other) : Component(other), views(other.views), manager(other.manager) {}

void Booster::Awake() {
    // Buttons copied from the template come without listeners: every card binds its own.
    Subscribe(views.Root, [this] { OnBoosterClick(); });
    Subscribe(views.PlayButton, [this] { OnPlayButtonClick(); });
    Subscribe(views.BatchButton, [this] { OnBuyBoosterBatchButtonClick(); });
    Subscribe(views.InfoButton, [this] { OnBoosterInfoButtonClick(); });
}

const Models::MenuBooster* Booster::MenuBooster() const {
    if (!bound)
        return nullptr;
    const auto& catalogue = BoostersMenuManager::PlayerBoostersData.MenuBoosters;
    // Covers a catalogue that has become shorter since binding: index 5 in a list of 5 gives null
    // instead of a read past the end.
    if (!catalogue || catalogueIndex >= catalogue->size())
        return nullptr;
    return &(*catalogue)[catalogueIndex];
}

Models::UnlockedMenuBoosterData* Booster::UnlockedData() const {
    const Models::MenuBooster* entry = MenuBooster();
    // Taken by reference so that the pointer returned below addresses the shared record itself,
    // which AfterGetBoosterSuccessfully edits.
    auto& unlocked = BoostersMenuManager::PlayerBoostersData.UnlockedBoosters;
    if (!entry || !unlocked)
        return nullptr;
    for (Models::UnlockedMenuBoosterData& each : *unlocked)
        if (each.BoosterID == entry->Id)
            return &each;
    return nullptr;
}

std::int32_t Booster::OneBoosterPrice() const {
    const Models::MenuBooster* entry = MenuBooster();
    return entry && entry->BuyProperties ? entry->BuyProperties->OneBoosterRequiredCoin : 0;
}

bool Booster::CanGetFromAd() const {
    const Models::MenuBooster* entry = MenuBooster();
    return entry && entry->GetFromAdProperties && entry->GetFromAdProperties->CanGetFromAd;
}

void Booster::Initialize(std::size_t index) {
    catalogueIndex = index;
    bound = true;
    Initialize();
}

void Booster::Initialize() {
    const Models::MenuBooster* entry = MenuBooster();
    if (!entry)
        return;
    Models::UnlockedMenuBoosterData* unlocked = UnlockedData();
    views.Picture.Show(MenuPictures::BoosterSprite(entry->Id, entry->IsActive, unlocked != nullptr),
                       MenuPictures::FrameSprite(entry->Rarity));

    if (entry->IsActive && unlocked) {
        if (unlocked->NextAvailableForFreeDateTimeString) {
            const Engine::DateTime freeAt = Account::ServerTimeManager::SyncTimeWithServer(*unlocked->NextAvailableForFreeDateTimeString);
            views.FreeBoosterTimer->Initialize(freeAt, [this] { OnFreeBoosterTimerEnd(); }, std::string());
            if (auto* notifications = Services::LocalNotificationManager::Instance())
                notifications->SetBoosterFreeNotif(freeAt);
        }
        views.StockLabel->SetText(std::to_string(unlocked->RemainedAmount));
        views.StockBadge->SetActive(true);
        if (manager)
            views.DicePicture->SetSprite(manager->GetDiceSprite(entry->GameplayProperties ? entry->GameplayProperties->DiceNumber : 0));
        views.DiceBadge->SetActive(true);
        views.BatchButton->SetActive(entry->BuyProperties && entry->BuyProperties->CanBuyInBatch);
        // Three cases follow: stock 3 hides the price and asks for no advert; stock 0 with adverts
        // allowed asks for one and hides the price; stock 0 without adverts shows the price.
        const bool noStock = unlocked->RemainedAmount == 0;
        views.PriceTag->SetActive(noStock && !CanGetFromAd());
        views.PriceLabel->SetText(std::to_string(OneBoosterPrice()));
        views.InfoButton->SetActive(false);
        // Asked for while drawing, ahead of the tap on Play that opens the advert popup.
        if (noStock && CanGetFromAd()) {
            if (auto* adverts = Services::RewardedAdManager::Instance())
                adverts->RequestRewardedAd(Services::AdPlacement::Booster);
        }
    } else if (entry->IsActive) {
        // An active entry without a player record is locked; its tag shows only if the unlock rule
        // asks for trophies.
        const bool byTrophy = entry->UnlockProperties && entry->UnlockProperties->HasRequiredTrophyToUnlock;
        views.UnlockTag->SetActive(byTrophy);
        if (entry->UnlockProperties)
            views.UnlockLabel->SetText(std::to_string(entry->UnlockProperties->RequiredTrophyToUnlock));
    }
    views.Root->SetActive(true);
}

void Booster::ResetCard() {
    // A running scale animation has to end first, or it would go on writing over the scale set
    // next.
    Engine::TweenManager::ForNode(*views.Root).KillTarget(*views.Root, false);
    views.Root->SetScale(NotSelectedScale);
    isSelected = false;
    views.FreeBoosterTimer->StopTimer();
    views.Root->SetActive(false);
    views.StockBadge->SetActive(false);
    views.PlayButton->SetActive(false);
    views.BatchButton->SetActive(false);
    views.DiceBadge->SetActive(false);
    views.InfoButton->SetActive(false);
    views.PriceTag->SetActive(false);
    views.UnlockTag->SetActive(false);
}

void Booster::OnBoosterClick() {
    SelectBooster();
}

void Booster::SelectBooster() {
    const Models::MenuBooster* entry = MenuBooster();
    if (!entry || !entry->IsActive || IsLocked())
        return;
    // Done before this card is marked, so that clearing the old selection cannot undo the new one.
    if (manager)
        manager->UnselectAllBoosters();
    isSelected = true;
    Engine::Tween::Scale(*views.Root, SelectedScale, SelectSeconds);
    views.PlayButton->SetActive(true);
    views.InfoButton->SetActive(true);
}

void Booster::UnselectBooster() {
    isSelected = false;
    if (views.Root->ActiveInHierarchy())
        Engine::Tween::Scale(*views.Root, NotSelectedScale, SelectSeconds);
    views.PlayButton->SetActive(false);
    views.InfoButton->SetActive(false);
}

void Booster::OnPlayButtonClick() {
    const Models::UnlockedMenuBoosterData* unlocked = UnlockedData();
    if (!unlocked)
        return;
    // Owned stock goes first, then an advert, and coins last: with 2 in stock Play starts a match
    // at once, with 0 it tries the other two in that order.
    if (unlocked->RemainedAmount > 0)
        GoToMatchMaking();
    else if (CanGetFromAd()) {
        if (manager)
            manager->ShowGetBoosterFromAdPopup(this);
    } else
        CheckBuyOneBooster();
}

void Booster::OnBuyBoosterBatchButtonClick() {
    if (manager)
        manager->ShowBuyBoosterBatchPopup(this);
}

void Booster::OnBoosterInfoButtonClick() {
    if (const Models::MenuBooster* entry = MenuBooster(); entry && manager)
        manager->ShowBoosterInfo(entry->Id);
}

void Booster::GoToMatchMaking() {
    const Models::MenuBooster* entry = MenuBooster();
    if (!entry)
        return;
    Log::Debug(">>>>>>>>>>>>>>>>>>>>>>_menuBooster.Id: " + std::to_string(entry->Id));
    if (MatchmakingManager* matchmaking = MatchmakingManager::Instance())
        matchmaking->StartFindMatch(entry->Id);
    else
        Log::Warning("No matchmaking on this screen");
    if (manager)
        manager->DisablePopup();
}

void Booster::CheckBuyOneBooster() {
    const Models::MenuBooster* entry = MenuBooster();
    if (!entry)
        return;
    Models::BuyOneBoosterRequest request;
    request.BoosterID = entry->Id;
    // Send copies this local into its reply callback, so it may go out of scope here.
    // GoToMatchMaking is the next step, so the match starts only after an OK reply has raised the
    // stock.
    BoosterPurchase purchase{this, manager, OneBoosterPrice(), 1, AnalyticsManager::Items::Booster, [this] { GoToMatchMaking(); }};
    purchase.Send(*this, request);
}

void Booster::OnFreeBoosterTimerEnd() {
    const Models::MenuBooster* entry = MenuBooster();
    if (!entry)
        return;
    Models::GetFreeBoosterRequest request;
    request.BoosterID = entry->Id;
    // The countdown running out grants nothing by itself: the booster is added only on an OK
    // reply.
    Networking::RequestSender::Send(request,
        WhileAlive(*this, [this](const std::shared_ptr<Models::GetFreeBoosterResponse>& res) {
            if (res->Result != Models::GetFreeBoosterResponseResult::OK) {
                Services::DialogPopupManager::ShowServerError();
                return;
            }
            AfterGetBoosterSuccessfully(1);
        }));
}

void Booster::AfterGetBoosterSuccessfully(std::int32_t boosterAmount) {
    Models::UnlockedMenuBoosterData* unlocked = UnlockedData();
    if (!unlocked)
        return;
    // Has to be cleared before Initialize() below, which would otherwise start the countdown again
    // from the old time. Bought boosters clear it too, since purchases also come through here.
    unlocked->NextAvailableForFreeDateTimeString.reset();
    unlocked->RemainedAmount += boosterAmount;
    views.FreeBoosterTimer->StopTimer();
    // Redraws from the edited record: stock 0 plus 1 becomes 1, so the price tag goes away and
    // Play leads straight to matchmaking.
    Initialize();
}

} // namespace Quillmere::Menu
