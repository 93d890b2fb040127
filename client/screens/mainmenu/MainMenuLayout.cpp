#include "client/screens/mainmenu/MainMenuLayout.h"

#include "client/account/google/GLoginPopup.h"
#include "client/account/google/GoogleLinkLayout.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/menu/leaderboard/LeaderboardLayout.h"
#include "client/menu/profile/ProfileLayout.h"
#include "client/menu/shell/MenuFooterLayout.h"
#include "client/menu/shell/MenuFooterManager.h"
#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/menu/shell/MenuHeaderManager.h"
#include "client/menu/shell/TutorialLayout.h"
#include "client/menu/sidemenu/BurgerMenuPopup.h"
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
#include "engine/scene/Screens.h"
#include "engine/ui/Button.h"

namespace Quillmere::Screens {

using Engine::Node;
using Engine::RectTransform;

namespace {

Node* Layer(Node& screenRoot, const char* name, int sortingOrder) {
    Node* layer = screenRoot.CreateChild(name);
    layer->Rect() = RectTransform::Stretch();
    layer->AddComponent<Engine::DrawLayer>(sortingOrder);
    return layer;
}

} // namespace

void MainMenuLayout::Build(Node& screenRoot) {
    Node* canvas = Layer(screenRoot, CanvasName, CanvasOrder);
    Ui::Panel(canvas, "Background", RectTransform::Stretch(), Ui::Theme::Panel);

    // The pages and the frame around them.
    const Menu::MenuFooterLayout::Result footer = Menu::MenuFooterLayout::Build(*canvas);
    Menu::LeaderboardLayout::Build(*footer.Pages[static_cast<int>(Menu::MenuFooterManager::PageType::Ranks)]);
    Menu::MenuHeaderManager* header = Menu::MenuHeaderLayout::Build(*canvas);
    Menu::MenuFooterManager* footerManager = footer.Manager;
    canvas->Find(Menu::MenuHeaderLayout::CoinButtonName)->GetComponent<Engine::Button>()->OnClick().Subscribe(
        [footerManager] { footerManager->OnCoinClickedInHeader(); });

    // The popups, the later in front of the earlier.
    Node* popups = Layer(screenRoot, PopupsName, PopupsOrder);
    Menu::ProfileLayout::Build(*popups);
    const Menu::SideMenuLayout::Result sideMenu = Menu::SideMenuLayout::Build(*popups);
    Node* google = Layer(screenRoot, GoogleLinkName, GoogleLinkOrder);
    Account::GoogleLinkLayout::Build(*google);
    sideMenu.Popup->SetGoogleLoginPopup(google->Find(Account::GoogleLinkLayout::PopupName)->GetComponent<Account::GLoginPopup>());

    Node* tutorial = Layer(screenRoot, TutorialName, TutorialOrder);
    Menu::TutorialLayout::Build(*tutorial, nullptr);

    Ui::DialogPopupLayout::Build(&screenRoot);
    auto* startup = screenRoot.CreateChild("MainMenuStartupRequestsManager")->AddComponent<Account::MainMenuStartupRequestsManager>();
    Account::MainMenuStartupRequestsManager::Receivers receivers;
    receivers.Header = header;
    startup->SetReceivers(receivers);
    screenRoot.CreateChild("BackButtonManager")->AddComponent<Services::BackButtonManager>()->SetMenuFooterManager(footerManager);
    screenRoot.CreateChild("LocalNotificationManager")->AddComponent<Services::LocalNotificationManager>();
    Services::AudioLayout::Build(screenRoot);
    Services::PictureCatalogueLayout::BuildBoosterPictures(screenRoot);
}

void MainMenuLayout::Register() {
    Engine::Screens::Register(ScreenName, [](Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Screens
