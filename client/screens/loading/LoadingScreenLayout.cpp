#include "client/screens/loading/LoadingScreenLayout.h"

#include "client/account/auth/AuthenticationManager.h"
#include "client/account/auth/LoadingViewLayout.h"
#include "client/account/connection/ClientSettings.h"
#include "client/account/connection/LocationChecker.h"
#include "client/account/connection/ManualConnectLayout.h"
#include "client/account/connection/ServerManager.h"
#include "client/common/ScreenId.h"
#include "client/services/audio/AudioLayout.h"
#include "client/services/popups/BackButtonManager.h"
#include "client/ui/DialogPopupLayout.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Quillmere::Screens {
namespace {

using Engine::Node;

// The server manager lives under the persistent root. The first loading screen creates it, and its start
// runs the start-up; every later one (an account switch returns here) asks the living manager to run it
// again. Each hands it this screen's manual-connect controls.
void ConnectServerManager(Engine::World& world, const Account::ManualConnectLayout::Controls& controls) {
    const bool existed = Account::ServerManager::Instance() != nullptr;
    Account::ServerManager* manager = Account::ServerManager::Build(world);
    if (!manager)
        return;
    manager->SetManualConnectControls(controls.IpInput, controls.PortInput, controls.ConnectButton);
    if (existed)
        manager->RestartForLoadingScreen();
}

} // namespace

void LoadingScreenLayout::Build(Node& screenRoot) {
    const Account::LoadingViewLayout::Built view = Account::LoadingViewLayout::Build(screenRoot);
    const Account::ManualConnectLayout::Controls controls = Account::ManualConnectLayout::Build(*view.Canvas);

    Node* managers = screenRoot.CreateChild("Managers");
    managers->CreateChild("LocationChecker")->AddComponent<Account::LocationChecker>();
    managers->CreateChild("AuthenticationManager")
        ->AddComponent<Account::AuthenticationManager>(Account::ClientSettings::Current().Market);
    Ui::DialogPopupLayout::Build(&screenRoot);
    // No popup of this screen takes the back key, so it asks whether to quit.
    screenRoot.CreateChild("BackButtonManager")->AddComponent<Services::BackButtonManager>();
    Services::AudioLayout::Build(screenRoot, Services::AudioLayout::MenuMusic());

    if (Engine::World* world = screenRoot.GetWorld())
        ConnectServerManager(*world, controls);
}

void LoadingScreenLayout::Register() {
    RegisterScreen(ScreenId::Loading, [](Node& screenRoot) { Build(screenRoot); });
}

} // namespace Quillmere::Screens
