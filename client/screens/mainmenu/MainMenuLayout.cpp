#include "client/screens/mainmenu/MainMenuLayout.h"

#include "client/account/google/GoogleLinkLayout.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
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
}

void MainMenuLayout::Register() {
    Engine::Screens::Register(ScreenName, [](Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Screens
