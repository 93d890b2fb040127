/*
 * Assembles the main menu as full-screen draw layers under the screen root, then joins the
 * finished parts together. The footer supplies the pages that the wheel, leaderboard and lobby are
 * built on, while popups, the Google link and the tutorial get layers of their own. Pointers
 * returned by the builders are passed on to the parts that need them, such as the startup requests
 * and the back key. Callbacks that may run before or after their target exists look it up through
 * its Instance() instead.
 */
#include "client/screens/mainmenu/MainMenuLayout.h"

#include "client/account/google/GLoginPopup.h"
#include "client/account/google/GoogleLinkLayout.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/account/connection/ServerManager.h"
#include "client/common/ScreenId.h"
#include "client/menu/boosters/BoostersLayout.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/leaderboard/LeaderboardLayout.h"
#include "client/menu/matchmaking/MatchmakingLayout.h"
#include "client/menu/matchmaking/MatchmakingManager.h"
#include "client/menu/progression/LobbyLayout.h"
#include "client/menu/progression/ProgressionLayout.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "client/menu/wheel/ShopWheelOfFortuneSectionManager.h"
#include "client/menu/wheel/WheelOfFortuneLayout.h"
#include "client/menu/profile/ProfileLayout.h"
#include "client/menu/shell/MenuFooterLayout.h"
#include "client/menu/shell/MenuFooterManager.h"
#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/menu/shell/MenuHeaderManager.h"
#include "client/menu/shell/TutorialLayout.h"
#include "client/menu/sidemenu/BurgerMenuPopup.h"
#include "client/menu/sidemenu/InfoButtonLayout.h"
#include "client/menu/sidemenu/SideMenuLayout.h"
#include "client/services/audio/AudioLayout.h"
#include "client/services/notifications/LocalNotificationManager.h"
#include "client/services/pictures/PictureCatalogueLayout.h"
#include "client/services/popups/BackButtonManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "client/ui/LayoutKit.h"
#include "client/ui/Theme.h"
#include "engine/scene/DrawLayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"

namespace Quillmere::Screens {

using Engine::Node;
using Engine::RectTransform;

namespace {

// Depth is given by sortingOrder, so a layer's place in front or behind is set by the number
// passed here: the Google link at 18 lies over the popups at 16.
Node* Layer(Node& screenRoot, const char* name, int sortingOrder) {
    Node* layer = screenRoot.CreateChild(name);
    layer->Rect() = RectTransform::Stretch();
    layer->AddComponent<Engine::DrawLayer>(sortingOrder);
    return layer;
}

} // namespace

// The order of steps follows what each builder takes: pages come from the footer, the wheel needs
// both a page and the popups layer, and the startup requests need four finished parts. Each call
// adds a new set of children, so a root is to be filled once.
void MainMenuLayout::Build(Node& screenRoot) {
    using Menu::MenuFooterManager;
    // Leaving a page or opening the side menu closes the road when it is open.
    const auto closeProgressionRoad = [] {
        // Looked up at each call because the footer and header receive this callback before the
        // road is built. With no road, or a closed one, the call does nothing.
        if (Menu::ProgressionPopup* road = Menu::ProgressionPopup::Instance())
            if (road->IsActive())
                road->OnBackButtonClick();
    };

    Node* canvas = Layer(screenRoot, CanvasName, CanvasOrder);
    Ui::Panel(canvas, "Background", RectTransform::Stretch(), Ui::Theme::Picture)
        ->GetComponent<Engine::Image>()->SetSprite(Engine::MakeSprite(Ui::Theme::MenuBackdropSprite));

    // The pages and the frame around them. Popups go to a layer of their own in front of the pages; the
    // features that bring their own layers order themselves within it.
    const Menu::MenuFooterLayout::Result footer = Menu::MenuFooterLayout::Build(*canvas, closeProgressionRoad);
    // Made ahead of the other popups because the wheel, built next, takes this layer as well as
    // its page.
    Node* popups = Layer(screenRoot, PopupsName, PopupsOrder);
    // The enumerator's value is the index into Pages, so the two must keep the same order. The
    // lambda refers to the local footer and must not be kept beyond this call.
    auto page = [&footer](MenuFooterManager::PageType type) { return footer.Pages[static_cast<int>(type)]; };
    Menu::ShopWheelOfFortuneSectionManager* wheel = Menu::WheelOfFortuneLayout::Build(page(MenuFooterManager::PageType::Team), popups);
    Menu::LeaderboardLayout::Build(*page(MenuFooterManager::PageType::Ranks));
    Menu::LobbyLayout::Build(page(MenuFooterManager::PageType::Lobby));
    // Hints on the wheel's and the road's pages, in the page's top corner.
    const Engine::Vec2 hintCorner{Ui::Theme::ScreenSize.x / 2 - Ui::Theme::Margin - Ui::Theme::IconSize.x / 2,
                                  (Ui::Theme::ScreenSize.y - Ui::Theme::HeaderHeight - Ui::Theme::FooterHeight) / 2 -
                                      Ui::Theme::Margin - Ui::Theme::IconSize.y / 2};
    // The corner is an offset from the page's centre, less the margin and half an icon, so the
    // icon's edge keeps the margin. With a width of 1000, a margin of 20 and an icon of 100, x is
    // 500 - 20 - 50 = 430 and the icon ends at 480.
    Menu::InfoButtonLayout::Build(*page(MenuFooterManager::PageType::Team), "WheelInfo", hintCorner, "info_wheel");
    Menu::InfoButtonLayout::Build(*page(MenuFooterManager::PageType::Lobby), "RoadInfo", hintCorner, "info_progression");
    Menu::MenuHeaderManager* header = Menu::MenuHeaderLayout::Build(*canvas, closeProgressionRoad);
    MenuFooterManager* footerManager = footer.Manager;
    // The button is found by name, so the header must already be built. The handler copies the
    // manager's pointer because the local footer is gone by the time of a click.
    canvas->Find(Menu::MenuHeaderLayout::CoinButtonName)->GetComponent<Engine::Button>()->OnClick().Subscribe(
        [footerManager] { footerManager->OnCoinClickedInHeader(); });

    Menu::BoostersMenuManager* boosters = Menu::BoostersLayout::Build(popups);
    Menu::ProgressionPopup* road = Menu::ProgressionLayout::Build(popups);
    Menu::ProgressionLayout::BuildRewardPopup(popups);
    Menu::ProfileLayout::Build(*popups);
    const Menu::SideMenuLayout::Result sideMenu = Menu::SideMenuLayout::Build(*popups);
    Node* google = Layer(screenRoot, GoogleLinkName, GoogleLinkOrder);
    Account::GoogleLinkLayout::Build(*google);
    // The link's offer opens over everything from the side menu; its sign-in and signed-in buttons belong
    // to the Store page rather than floating over every page.
    for (const char* button : {Account::GoogleLinkLayout::SignInButtonName, Account::GoogleLinkLayout::AlreadySignedInButtonName})
        google->Find(button)->SetParent(page(MenuFooterManager::PageType::Store));
    // The side menu is built before the link's layer exists, so it gets the popup afterwards.
    sideMenu.Popup->SetGoogleLoginPopup(google->Find(Account::GoogleLinkLayout::PopupName)->GetComponent<Account::GLoginPopup>());

    Node* tutorial = Layer(screenRoot, TutorialName, TutorialOrder);
    // Matchmaking is built after the tutorial, so the manager is looked up when a booster is
    // chosen; without one, no search starts.
    Menu::TutorialLayout::Build(*tutorial, [](std::int32_t boosterID) {
        if (Menu::MatchmakingManager* matchmaking = Menu::MatchmakingManager::Instance())
            matchmaking->StartFindMatch(boosterID);
    });
    Menu::MatchmakingLayout::Build(popups, false);
    // A reconnect that finds the player in a room takes them back to it from here.
    Account::ServerManager::SendPlayerBackInMatchMaking = [] {
        // The callback is static and can outlast this screen, so it captures nothing and does
        // nothing when no matchmaking manager lives.
        if (Menu::MatchmakingManager* matchmaking = Menu::MatchmakingManager::Instance())
            matchmaking->SendPlayerBackInMatchMaking();
    };

    Ui::DialogPopupLayout::Build(&screenRoot);
    auto* startup = screenRoot.CreateChild("MainMenuStartupRequestsManager")->AddComponent<Account::MainMenuStartupRequestsManager>();
    Account::MainMenuStartupRequestsManager::Receivers receivers;
    receivers.Header = header;
    receivers.Boosters = boosters;
    receivers.WheelSection = wheel;
    receivers.ProgressionRoad = road;
    // All four receivers come from the builders above, which is why this step stands near the end.
    startup->SetReceivers(receivers);
    screenRoot.CreateChild("BackButtonManager")->AddComponent<Services::BackButtonManager>()->SetMenuFooterManager(footerManager);
    screenRoot.CreateChild("LocalNotificationManager")->AddComponent<Services::LocalNotificationManager>();
    Services::AudioLayout::Build(screenRoot);
    Services::PictureCatalogueLayout::BuildBoosterPictures(screenRoot);
}

// Only stores the builder; no node is made until the screen is opened and its root passed in.
void MainMenuLayout::Register() {
    RegisterScreen(ScreenId::MainMenu, [](Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Screens
