#include "client/screens/mainmenu/MainMenuLayout.h"

#include "client/account/google/GoogleLinkLayout.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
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

namespace Quillmere::Screens {

using Engine::Node;
using Engine::RectTransform;

void MainMenuLayout::Build(Node& screenRoot) {
    Node* canvas = screenRoot.CreateChild(CanvasName);
    canvas->Rect() = RectTransform::Stretch();
    canvas->AddComponent<Engine::DrawLayer>(0);
    Ui::Panel(canvas, "Background", RectTransform::Stretch(), Ui::Theme::Panel);

    Account::GoogleLinkLayout::Build(*canvas);
    Ui::DialogPopupLayout::Build(&screenRoot);
    screenRoot.CreateChild("MainMenuStartupRequestsManager")->AddComponent<Account::MainMenuStartupRequestsManager>();
    // FIXME: the footer joins as the back key's consumer (SetMenuFooterManager) once the menu has pages.
    screenRoot.CreateChild("BackButtonManager")->AddComponent<Services::BackButtonManager>();
    screenRoot.CreateChild("LocalNotificationManager")->AddComponent<Services::LocalNotificationManager>();
    Services::AudioLayout::Build(screenRoot);
    Services::PictureCatalogueLayout::BuildBoosterPictures(screenRoot);
}

void MainMenuLayout::Register() {
    Engine::Screens::Register(ScreenName, [](Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Screens
