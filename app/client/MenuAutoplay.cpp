/*
 * A small state machine walks the main menu from startup to a running search, taking at most one
 * turn per reaction time. On each turn an open dialog comes first, then the tutorial, and only
 * then the current step, so either can interrupt the walk without losing its place. A step moves
 * on only when its condition holds or its press took; otherwise the same step runs again next
 * turn. Loading a screen puts the machine back at the start, and a search that leaves the
 * collection open sends it back to picking.
 */
#include "app/client/MenuAutoplay.h"

#include "client/account/auth/PlayerPreferences.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/common/ScreenId.h"
#include "client/menu/boosters/Booster.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/progression/LobbyLayout.h"
#include "client/menu/shell/MenuFooterLayout.h"
#include "client/menu/shell/TutorialLayout.h"
#include "client/menu/shell/TutorialMainMenu.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"
#include "engine/scene/World.h"
#include "engine/support/Log.h"
#include "engine/ui/Button.h"

namespace Quillmere::App {
namespace {

bool Shown(const Engine::Node* node) { return node && node->ActiveInHierarchy(); }

} // namespace

void MenuAutoplay::Start() {
    screenSubscription = Engine::Screens::OnScreenLoaded().Subscribe([this](const std::string& name) { OnScreenLoaded(name); });
    // A screen that loaded before the subscription sends no event here, so the reset is run once
    // by hand. Running it twice does no harm, since it only sets the step and the wait.
    OnScreenLoaded(Engine::Screens::ActiveName());
}

void MenuAutoplay::OnDestroy() {
    if (screenSubscription)
        Engine::Screens::OnScreenLoaded().Unsubscribe(screenSubscription);
}

void MenuAutoplay::OnScreenLoaded(const std::string&) {
    step = Step::WaitForStartup;
    wait = ReactionSeconds;
}

// Stock beats buying, wherever the cards stand. If the first card has no stock but costs 50 of 100
// coins, and the second has 2 in stock, the first is only remembered and the second is returned
// with Buys false. The remembered card is used when the loop ends without finding stock. With no
// collection or no fitting card, the Choice has a null Card, which the caller must check.
MenuAutoplay::Choice MenuAutoplay::ChooseBooster(int coins) {
    Menu::BoostersMenuManager* collection = Menu::BoostersMenuManager::Instance();
    if (!collection)
        return {};
    // The cards are laid out from the catalogue in its order.
    Choice affordable;
    for (Menu::Booster* card : collection->Boosters()) {
        const Models::MenuBooster* entry = card->MenuBooster();
        const Models::UnlockedMenuBoosterData* unlocked = card->UnlockedData();
        if (!entry || !entry->IsActive || !unlocked)
            continue;
        if (unlocked->RemainedAmount > 0)
            return {card, false};
        // The price tag shows exactly when the play button buys one (rather than offering an advert).
        const Engine::Node* priceTag = card->GetViews().PriceTag;
        // An entry without buy properties counts as price 0, so the shown price tag alone decides
        // whether it can be bought.
        const int price = entry->BuyProperties ? entry->BuyProperties->OneBoosterRequiredCoin : 0;
        // Testing for an empty Card keeps the first affordable card, not the cheapest or the last.
        if (!affordable.Card && Shown(priceTag) && price <= coins)
            affordable = {card, true};
    }
    return affordable;
}

bool MenuAutoplay::Press(Engine::Node* node, const char* what) {
    auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
    if (!button || !button->Click())
        return false;
    Log::Debug(std::string("Autoplay pressed ") + what);
    return true;
}

// True means that a press took and the turn is used up. A hidden tutorial, or a next button that
// is absent or refuses the click, gives false and lets the current step run.
bool MenuAutoplay::PressTutorialNext() {
    Menu::TutorialMainMenu* tutorial = Menu::TutorialMainMenu::Instance();
    if (!tutorial || !tutorial->IsShown() || !GetWorld())
        return false;
    Engine::Node* next = GetWorld()->ScreenRoot().Find(std::string(Screens::MainMenuLayout::TutorialName) + "/" +
                                                        Menu::TutorialLayout::NextButtonName);
    return Press(next, "the tutorial's next button");
}

void MenuAutoplay::Update(float dt) {
    Engine::World* world = GetWorld();
    if (!world || !IsActiveScreen(ScreenId::MainMenu))
        return;
    // The frame that brings the wait to zero still returns, so the turn comes one frame later.
    // With frames of 0.25 s and a wait of 0.5, two frames count down and the third acts.
    if (wait > 0) {
        wait -= dt;
        return;
    }
    wait = ReactionSeconds;
    // A message (a refusal, a lost connection) is closed as a person would before anything else.
    if (Services::DialogPopupManager* dialog = Services::DialogPopupManager::Instance(); dialog && dialog->IsActive()) {
        // Only a press that took ends the turn; if the close button cannot be clicked, the
        // tutorial and the current step still get their chance.
        if (Press(dialog->GetViews().CloseButton, "the dialog's close button"))
            return;
    }
    if (PressTutorialNext())
        return;
    Engine::Node& screenRoot = world->ScreenRoot();
    switch (step) {
    case Step::WaitForStartup:
        // The instance is tested as well as the flag, because a flag that is not set could also
        // mean that the manager does not exist yet.
        if (Account::MainMenuStartupRequestsManager::Instance() &&
            !Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning)
            step = Step::OpenBoosters;
        return;
    case Step::OpenBoosters: {
        const std::string play = std::string(Screens::MainMenuLayout::CanvasName) + "/" + Menu::MenuFooterLayout::StripName +
                                 "/" + Menu::MenuFooterLayout::PageNames[2] + "/" + Menu::LobbyLayout::PlayButtonName;
        if (Press(screenRoot.Find(play), "the lobby's play entry"))
            step = Step::PickBooster;
        return;
    }
    case Step::PickBooster: {
        Menu::BoostersMenuManager* collection = Menu::BoostersMenuManager::Instance();
        if (!collection || !collection->IsActive())
            return;
        // Chosen afresh each turn, so coins or stock that changed since the last try are taken
        // into account.
        const Choice choice = ChooseBooster(Account::PlayerPreferences::Coin());
        if (!choice.Card) {
            Log::Warning("Autoplay: no active, unlocked booster with stock or within the coins; waiting");
            return;
        }
        const Menu::Booster::Views& views = choice.Card->GetViews();
        // The result of selecting is ignored and play is pressed in the same turn. Only the play
        // press moves the step on; if it fails, the next turn chooses again and skips the
        // selection if the card is already selected.
        if (!choice.Card->IsSelected())
            Press(views.Root, "a booster card");
        if (Press(views.PlayButton, choice.Buys ? "play, buying one booster" : "play")) {
            step = Step::Searching;
            checksWithCollectionOpen = 0;
        }
        return;
    }
    case Step::Searching: {
        // Matchmaking takes it from here. A collection still open a while later means the play did not go
        // through (a refused purchase, a cancelled search): the bot picks again.
        Menu::BoostersMenuManager* collection = Menu::BoostersMenuManager::Instance();
        // Only checks in a row count: a single one that finds the collection closed starts again
        // from zero. Six open checks at 0.5 s each make a little over three seconds before the bot
        // picks again.
        if (collection && collection->IsActive())
            ++checksWithCollectionOpen;
        else
            checksWithCollectionOpen = 0;
        if (checksWithCollectionOpen >= RetryChecks) {
            checksWithCollectionOpen = 0;
            step = Step::PickBooster;
        }
        return;
    }
    }
}

} // namespace Quillmere::App
