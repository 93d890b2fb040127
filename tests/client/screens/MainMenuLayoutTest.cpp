// The main menu as the client composes it, and pressed on screen as a player presses it.

#include "tests/support/SpriteFiles.h"
#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/AccountTestKit.h"

#include "client/account/connection/ServerManager.h"
#include "client/account/google/GoogleLinkLayout.h"
#include "client/account/startup/MainMenuStartupRequestsManager.h"
#include "client/menu/boosters/BoostersMenuManager.h"
#include "client/menu/progression/LobbyLayout.h"
#include "client/menu/progression/ProgressionPopup.h"
#include "client/menu/profile/ProfileLayout.h"
#include "client/menu/shell/MenuFooterManager.h"
#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/menu/shell/SettingsLayout.h"
#include "client/menu/sidemenu/SideMenuLayout.h"
#include "engine/ui/Image.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "client/services/popups/DialogPopupManager.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"

#include <filesystem>
#include <set>

namespace Quillmere::Account::Testing {
namespace {

// Opens the registered main menu in a headless world, plays the server's part through env.sender,
// and checks what the nodes, the managers' instances and the sent requests show. The first test
// sets up its own environment; the others share a fixture that loads the menu in SetUp, finds
// nodes by path and presses buttons through their component. RoadUnderTheShellTest extends it: it
// answers the first request and opens the road, then presses by screen position, so that what lies
// on top counts. Effects are checked only after frames have been stepped.
TEST(MainMenuLayoutTest, RegisteredScreenStartsTheQueueWhenOpened) {
    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
    // The flag is static and keeps its value between tests in one process, so it is cleared before
    // the screen loads.
    MainMenuStartupRequestsManager::StartupRequestsAreRunning = false;
    Screens::MainMenuLayout::Register();
    Engine::Screens::Load("MainMenu");
    world.StepFrames(2);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
    EXPECT_NE(MainMenuStartupRequestsManager::Instance(), nullptr);
    // The whole list is compared, so a second request sent before the first is answered would fail
    // here.
    EXPECT_EQ(env.sender.TypeNames(), std::vector<std::string>{"GetPlayerDataRequest"});
    ASSERT_NE(Services::DialogPopupManager::Instance(), nullptr);
    // Nothing has answered the request yet, so the loading indicator is still up.
    EXPECT_TRUE(Services::DialogPopupManager::Instance()->IsLoadingShown());
}

} // namespace
} // namespace Quillmere::Account::Testing

namespace Quillmere::Screens::Testing {
namespace {

// Returns the names rather than a count, so a failed comparison with the empty set prints which
// pictures are missing.
std::set<std::string> PicturesWithoutFile(Engine::Node& root) {
    return TestSupport::PicturesWithoutFile(root, std::filesystem::path(QUILLMERE_ASSETS_DIR) / "sprites");
}

using Account::Testing::AccountEnvironment;

// The composed menu: what its parts receive and how they reach each other.
class ComposedMainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Known amounts are stored before the screen loads. The test that answers with 130 coins
        // relies on the 100 here being different.
        Engine::Preferences::Shared().SetInt("Coin", 100);
        Engine::Preferences::Shared().SetInt("Trophy", 10);
        MainMenuLayout::Register();
        Engine::Screens::Load("MainMenu");
        world.StepFrames(2);
    }

    // A missing path records a failure and still returns null. Click checks for that; callers that
    // use the result directly need the path to exist.
    Engine::Node* Find(const std::string& path) {
        Engine::Node* node = world.Root().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    // Goes straight to the Button component, with no screen position or raycast, so a node lying
    // over the button plays no part. False means no node, no Button on it, or a click the button
    // did not take.
    bool Click(const std::string& path) {
        Engine::Node* node = Find(path);
        auto* button = node ? node->GetComponent<Engine::Button>() : nullptr;
        return button && button->Click();
    }
    // These two take a C string, so a longer path built from a layout constant is appended to the
    // result, as in Popups(EntriesName) + "/Setting".
    std::string Canvas(const char* path) { return std::string(MainMenuLayout::CanvasName) + "/" + path; }
    std::string Popups(const char* path) { return std::string(MainMenuLayout::PopupsName) + "/" + path; }
    // Counts from the start of the test, the start-up's own requests included.
    int Sent(const std::string& type) {
        const auto names = env.sender.TypeNames();
        return static_cast<int>(std::count(names.begin(), names.end(), type));
    }

    // Members are destroyed in reverse order: the world goes first, while env still exists, and
    // processState outlasts both.
    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    Engine::Testing::HeadlessWorld world;
};

TEST_F(ComposedMainMenuTest, ThePlayerDataReachesTheHeaderTheCollectionAndTheRoad) {
    Models::GetPlayerDataResponse reply;
    // The optional has to be filled before its fields are written through the arrow; the same
    // holds for MenuBoosters below.
    reply.PlayerData.emplace();
    reply.PlayerData->Coin = 130;
    reply.PlayerData->Trophy = 10;
    Models::PlayerBoostersData boosters;
    boosters.MenuBoosters.emplace();
    Models::MenuBooster booster;
    booster.Id = 4;
    booster.IsActive = true;
    boosters.MenuBoosters->push_back(booster);
    reply.PlayerData->PlayerBoostersData = boosters;
    // Index 0 is the first request sent, the GetPlayerDataRequest that loading the menu sends.
    env.sender.Answer(0, reply);
    world.StepSeconds(3);
    EXPECT_EQ(Find(Canvas(Menu::MenuHeaderLayout::CoinLabelName))->GetComponent<Engine::TextLabel>()->Text(), "130");
    ASSERT_NE(Menu::BoostersMenuManager::Instance(), nullptr);
    EXPECT_EQ(Menu::BoostersMenuManager::Instance()->PlayerBoostersData.MenuBoosters->size(), 1u);
}

TEST_F(ComposedMainMenuTest, EveryPictureOfTheMenuHasItsFile) {
    EXPECT_EQ(PicturesWithoutFile(world.Root()), std::set<std::string>{});
    // Nodes under the persistent root are not part of the screen's own tree, so the check above
    // does not reach them.
    EXPECT_EQ(PicturesWithoutFile(world->PersistentRoot()), std::set<std::string>{});
}

TEST_F(ComposedMainMenuTest, TheRanksPageFetchesTheLeaderboardAndTheBackKeyReturnsToTheLobby) {
    ASSERT_TRUE(Click(Canvas("Footer/Bar/Ranks")));
    world.StepSeconds(0.5);
    EXPECT_EQ(Sent("GetLeaderboardsRequest"), 1);
    // Ranks is page 1 and the lobby page 2, which is why the back key is expected to lead to 2.
    EXPECT_EQ(Menu::MenuFooterManager::Instance()->ActivePageIndex(), 1);
    Engine::Input::PressBack();
    world.StepSeconds(0.5);
    EXPECT_EQ(Menu::MenuFooterManager::Instance()->ActivePageIndex(), 2);
    // The back press is used up by the page change and must not raise a dialog as well.
    EXPECT_FALSE(Services::DialogPopupManager::Instance()->IsActive());
}

TEST_F(ComposedMainMenuTest, TheHeadersButtonsOpenTheSideMenuAndTheProfile) {
    ASSERT_TRUE(Click(Canvas(Menu::MenuHeaderLayout::BurgerButtonName)));
    world.StepSeconds(0.3);
    EXPECT_TRUE(Find(Popups(Menu::SideMenuLayout::BurgerPopupName))->ActiveInHierarchy());
    // The side menu's settings entry opens the settings over it; the back key closes the front one first.
    ASSERT_TRUE(Click(Popups(Menu::SideMenuLayout::EntriesName) + "/Setting"));
    world.StepSeconds(0.3);
    EXPECT_TRUE(Find(Popups("SideMenu/Settings/SettingPopup"))->ActiveInHierarchy());
    Engine::Input::PressBack();
    world.StepSeconds(0.5);
    EXPECT_FALSE(Find(Popups("SideMenu/Settings/SettingPopup"))->ActiveInHierarchy());
    EXPECT_TRUE(Find(Popups(Menu::SideMenuLayout::BurgerPopupName))->ActiveInHierarchy());
    // The save entry shows the Google link's offer.
    ASSERT_TRUE(Click(Popups(Menu::SideMenuLayout::EntriesName) + "/Save"));
    world.StepSeconds(0.3);
    // The link's popup hangs under a root of its own, so its path does not go through Popups.
    EXPECT_TRUE(Find(std::string(MainMenuLayout::GoogleLinkName) + "/" + Account::GoogleLinkLayout::PopupRootName)->ActiveInHierarchy());

    // Nothing is closed before this press. Click addresses the avatar's button itself, so the
    // popups opened above do not get in the way.
    ASSERT_TRUE(Click(Canvas(Menu::MenuHeaderLayout::AvatarName)));
    world.StepSeconds(0.3);
    EXPECT_TRUE(Find(Popups(Menu::ProfileLayout::ProfilePopupName))->ActiveInHierarchy());
}

TEST_F(ComposedMainMenuTest, TheLobbysStartShowsTheStoredSoundChoicesInTheSettings) {
    Engine::Preferences::Shared().SetFloat("IsMusicMuted", 1);
    // SetUp has already loaded the menu, so it is loaded again for the start to read the
    // preference just stored. Only the music is muted: its icon turns off while the sound's, with
    // no choice stored here, stays on.
    Engine::Screens::Load("MainMenu");
    world.StepFrames(3);
    const std::string settings = Popups("SideMenu/") + Menu::SettingsLayout::PopupName + "/Window/";
    EXPECT_EQ(Find(settings + "Music/Icon")->GetComponent<Engine::Image>()->SpriteName(), "switch_off");
    EXPECT_EQ(Find(settings + "Sound/Icon")->GetComponent<Engine::Image>()->SpriteName(), "switch_on");
}

TEST_F(ComposedMainMenuTest, AReconnectThatFindsThePlayerInARoomAsksForThePlayerBack) {
    // This holds a callable that can be empty, so it is tested before the call. The test then
    // calls it in the place of the reconnect.
    ASSERT_TRUE(Account::ServerManager::SendPlayerBackInMatchMaking);
    Account::ServerManager::SendPlayerBackInMatchMaking();
    EXPECT_EQ(Sent("PlayerBackRequest"), 1);
}

// The composed menu with the progression road open, pressed as a player presses it (pointer events through
// the raycaster): the road opens between the header and the footer, so that a footer button or the side-menu
// button closes it, while the header's avatar stays hidden until it closes.
class RoadUnderTheShellTest : public ComposedMainMenuTest {
protected:
    // A step worth 10 coins that cannot be claimed yet. SetUp places them at 50 and 100 trophies,
    // both beyond the player's 10.
    static Models::PlayerProgressionReward Milestone(int trophy) {
        Models::ResourceInfo info;
        info.Coin = 10;
        Models::PlayerProgressionReward reward;
        reward.ProgressionReward = Models::ProgressionReward{trophy, info};
        reward.PlayerProgressionRewardStatus = Models::PlayerProgressionRewardStatus::CantClaim;
        return reward;
    }

    void SetUp() override {
        // The base has to load the menu first, or there would be no request 0 to answer below.
        ComposedMainMenuTest::SetUp();
        // The start-up's player data brings the road (and takes the loading indicator away).
        Models::GetPlayerDataResponse reply;
        reply.PlayerData.emplace();
        reply.PlayerData->Coin = 100;
        reply.PlayerData->Trophy = 10;
        reply.PlayerData->PlayerProgressionRewards = {Milestone(50), Milestone(100)};
        env.sender.Answer(0, reply);
        world.StepSeconds(1);
        // The lobby's road card, pressed on screen.
        ASSERT_TRUE(Tap(Canvas("Pages/Strip/Lobby/") + Menu::LobbyLayout::RoadButtonName));
        ASSERT_TRUE(RoadOpen());
        world.StepSeconds(0.5);
    }

    // A press and release at the middle of the node as it shows on screen, then one frame for the input.
    bool Tap(const std::string& path) {
        Engine::Node* node = Find(path);
        // True means that the press was delivered at the node's position, not that this node took
        // it; another node on top may have received it. The frame is stepped here, so callers can
        // check the direct effect at once.
        if (!node || !Engine::Input::ClickNode(*node))
            return false;
        world.StepFrame();
        return true;
    }
    static bool RoadOpen() {
        // No instance counts as closed.
        Menu::ProgressionPopup* road = Menu::ProgressionPopup::Instance();
        return road && road->IsActive();
    }
    // Takes the parents into account, so the avatar also counts as hidden when a node above it is
    // inactive.
    bool AvatarShown() { return Find(Canvas(Menu::MenuHeaderLayout::AvatarName))->ActiveInHierarchy(); }
};

TEST_F(RoadUnderTheShellTest, AFooterPressClosesTheRoadAndChangesThePage) {
    EXPECT_FALSE(AvatarShown()) << "the road hides the header's avatar while it is open";
    ASSERT_TRUE(Tap(Canvas("Footer/Bar/Ranks")));
    world.StepSeconds(0.5);
    EXPECT_FALSE(RoadOpen());
    EXPECT_EQ(Menu::MenuFooterManager::Instance()->ActivePageIndex(), 1);
    EXPECT_TRUE(AvatarShown());
}

TEST_F(RoadUnderTheShellTest, TheHeadersCoinsCloseTheRoadForTheFirstPage) {
    ASSERT_TRUE(Tap(Canvas(Menu::MenuHeaderLayout::CoinButtonName)));
    world.StepSeconds(0.5);
    EXPECT_FALSE(RoadOpen());
    // Page 0 is the first page; the press has to leave the lobby's page 2 as well as close the
    // road.
    EXPECT_EQ(Menu::MenuFooterManager::Instance()->ActivePageIndex(), 0);
}

TEST_F(RoadUnderTheShellTest, TheMenuButtonClosesTheRoadAndOpensTheSideMenu) {
    ASSERT_TRUE(Tap(Canvas(Menu::MenuHeaderLayout::BurgerButtonName)));
    world.StepSeconds(0.5);
    EXPECT_FALSE(RoadOpen());
    EXPECT_TRUE(Find(Popups(Menu::SideMenuLayout::BurgerPopupName))->ActiveInHierarchy());
    // The avatar returns because the road closed, even though the side menu has opened in the same
    // press.
    EXPECT_TRUE(AvatarShown());
}

TEST_F(RoadUnderTheShellTest, ThePageUnderTheRoadTakesNoPress) {
    // The lobby's play button lies under the open road: the road, not the page, takes the press.
    ASSERT_TRUE(Tap(Canvas("Pages/Strip/Lobby/") + Menu::LobbyLayout::PlayButtonName));
    world.StepSeconds(0.5);
    EXPECT_TRUE(RoadOpen());
    ASSERT_NE(Menu::BoostersMenuManager::Instance(), nullptr);
    // The collection is what the play button would open, so its staying closed shows that the
    // press did not get through.
    EXPECT_FALSE(Menu::BoostersMenuManager::Instance()->IsActive())
        << "the booster collection opened under the road";
}

} // namespace
} // namespace Quillmere::Screens::Testing
