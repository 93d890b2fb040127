// The main menu as the client composes it.

#include "tests/client/account/auth/AccountTestKit.h"

#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"

namespace Quillmere::Account::Testing {
namespace {

TEST(MainMenuLayoutTest, RegisteredScreenStartsTheQueueWhenOpened) {
    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
    MainMenuStartupRequestsManager::StartupRequestsAreRunning = false;
    Screens::MainMenuLayout::Register();
    Engine::Screens::Load("MainMenu");
    world.StepFrames(2);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_NE(MainMenuStartupRequestsManager::Instance(), nullptr);
    EXPECT_EQ(env.sender.TypeNames(), std::vector<std::string>{"GetPlayerDataRequest"});
    ASSERT_NE(Services::DialogPopupManager::Instance(), nullptr);
    EXPECT_TRUE(Services::DialogPopupManager::Instance()->IsLoadingShown());
}

} // namespace
} // namespace Quillmere::Account::Testing
