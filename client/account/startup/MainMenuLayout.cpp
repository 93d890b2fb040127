/*
 * Puts the main menu screen together: a canvas with its background, the Google link, the dialog
 * popup, the component for the startup requests, and then the installed page setup. Register ties
 * this build to the screen's name; the setup has to be installed before the screen is built, or
 * its additions are left out.
 */
#include "client/account/startup/MainMenuLayout.h"

#include "client/account/google/GoogleLinkLayout.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "client/ui/Theme.h"
#include "engine/scene/DrawLayer.h"
#include "engine/ui/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"

#include <utility>

namespace Quillmere::Account {
namespace {

// A local static is created on the first call, so a setup can be installed before this file's code
// has otherwise run.
MainMenuLayout::PageSetup& InstalledSetup() {
    static MainMenuLayout::PageSetup setup;
    return setup;
}

} // namespace

void MainMenuLayout::SetPageSetup(PageSetup setup) {
    InstalledSetup() = std::move(setup);
}

MainMenuStartupRequestsManager* MainMenuLayout::Build(Engine::Node& screenRoot) {
    Engine::Node* canvas = screenRoot.CreateChild(CanvasName);
    canvas->Rect() = Engine::RectTransform::Stretch();
    canvas->AddComponent<Engine::DrawLayer>(0);
    Engine::Node* background = canvas->CreateChild("Background");
    background->Rect() = Engine::RectTransform::Stretch();
    background->AddComponent<Engine::Image>()->SetColor(Ui::Theme::Panel);

    GoogleLinkLayout::Build(*canvas);
    Ui::DialogPopupLayout::Build(&screenRoot);
    auto* startup = screenRoot.CreateChild("MainMenuStartupRequestsManager")->AddComponent<MainMenuStartupRequestsManager>();

    // Runs last, so the setup finds the nodes above already in place; an empty one is skipped.
    if (InstalledSetup())
        InstalledSetup()(screenRoot);
    return startup;
}

void MainMenuLayout::Register() {
    Engine::Screens::Register(ScreenName, [](Engine::Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Account
