// The composed main menu with the progression road open, pressed as a player presses it (pointer events
// through the raycaster): the road opens between the header and the footer, so that a footer button or the
// side-menu button closes it, while the header's avatar stays hidden until it closes.

#include "tests/client/account/auth/AccountTestKit.h"

#include "client/account/connection/ServerManager.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/progression/LobbyLayout.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "client/menu/shell/MenuFooterManager.h"
#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/menu/sidemenu/SideMenuLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"

#include <string>

namespace Quillmere::Menu::Testing {
namespace {

using Account::Testing::AccountEnvironment;
using Screens::MainMenuLayout;

Models::PlayerProgressionReward Milestone(int trophy) {
    Models::ResourceInfo info;
    info.Coin = 10;
    Models::PlayerProgressionReward reward;
    reward.ProgressionReward = Models::ProgressionReward{trophy, info};
    reward.PlayerProgressionRewardStatus = Models::PlayerProgressionRewardStatus::CantClaim;
    return reward;
}

class RoadUnderTheShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        Account::MainMenuStartupRequestsManager::StartupRequestsAreRunning = false;
        Account::ServerManager::SendPlayerBackInMatchMaking = nullptr;
        Engine::Preferences::Shared().SetInt("Coin", 100);
        Engine::Preferences::Shared().SetInt("Trophy", 10);
        MainMenuLayout::Register();
        Engine::Screens::Load(MainMenuLayout::ScreenName);
        world.StepFrames(2);
        // The start-up's player data brings the road (and takes the loading indicator away).
        Models::GetPlayerDataResponse reply;
        reply.PlayerData.emplace();
        reply.PlayerData->Coin = 100;
        reply.PlayerData->Trophy = 10;
        reply.PlayerData->PlayerProgressionRewards = {Milestone(50), Milestone(100)};
        env.sender.Answer(0, reply);
        world.StepSeconds(1);
        // The lobby's road card, pressed on screen.
        ASSERT_TRUE(Tap(Canvas("Pages/Strip/Lobby/") + LobbyLayout::RoadButtonName));
        ASSERT_TRUE(RoadOpen());
        world.StepSeconds(0.5);
    }
    void TearDown() override {
        Account::ServerManager::SendPlayerBackInMatchMaking = nullptr;
        ProgressionPopup::ProgressionRewards.clear();
    }

    Engine::Node* Find(const std::string& path) {
        Engine::Node* node = world.Root().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    // A press and release at the middle of the node as it shows on screen, then one frame for the input.
    bool Tap(const std::string& path) {
        Engine::Node* node = Find(path);
        if (!node || !Engine::Input::ClickNode(*node))
            return false;

        world.StepFrame();
        return true;
    }
    static std::string Canvas(const std::string& path) { return std::string(MainMenuLayout::CanvasName) + "/" + path; }
    static std::string Popups(const std::string& path) { return std::string(MainMenuLayout::PopupsName) + "/" + path; }
    static bool RoadOpen() {
        ProgressionPopup* road = ProgressionPopup::Instance();
        return road && road->IsActive();
    }
    bool AvatarShown() { return Find(Canvas(MenuHeaderLayout::AvatarName))->ActiveInHierarchy(); }

    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
};

TEST_F(RoadUnderTheShellTest, AFooterPressClosesTheRoadAndChangesThePage) {
    EXPECT_FALSE(AvatarShown()) << "the road hides the header's avatar while it is open";
    ASSERT_TRUE(Tap(Canvas("Footer/Bar/Ranks")));
    world.StepSeconds(0.5);
    EXPECT_FALSE(RoadOpen());
    EXPECT_EQ(MenuFooterManager::Instance()->ActivePageIndex(), 1);
    EXPECT_TRUE(AvatarShown());
}

TEST_F(RoadUnderTheShellTest, TheHeadersCoinsCloseTheRoadForTheFirstPage) {
    ASSERT_TRUE(Tap(Canvas(MenuHeaderLayout::CoinButtonName)));
    world.StepSeconds(0.5);
    EXPECT_FALSE(RoadOpen());
    EXPECT_EQ(MenuFooterManager::Instance()->ActivePageIndex(), 0);
}

TEST_F(RoadUnderTheShellTest, TheMenuButtonClosesTheRoadAndOpensTheSideMenu) {
    ASSERT_TRUE(Tap(Canvas(MenuHeaderLayout::BurgerButtonName)));
    world.StepSeconds(0.5);
    EXPECT_FALSE(RoadOpen());
    EXPECT_TRUE(Find(Popups(SideMenuLayout::BurgerPopupName))->ActiveInHierarchy());
    EXPECT_TRUE(AvatarShown());
}

TEST_F(RoadUnderTheShellTest, ThePageUnderTheRoadTakesNoPress) {
    // The lobby's play button lies under the open road: the road, not the page, takes the press.
    ASSERT_TRUE(Tap(Canvas("Pages/Strip/Lobby/") + LobbyLayout::PlayButtonName));
    world.StepSeconds(0.5);
    EXPECT_TRUE(RoadOpen());
    ASSERT_NE(BoostersMenuManager::Instance(), nullptr);
    EXPECT_FALSE(BoostersMenuManager::Instance()->IsActive()) << "the booster collection opened under the road";
}

} // namespace
} // namespace Quillmere::Menu::Testing
