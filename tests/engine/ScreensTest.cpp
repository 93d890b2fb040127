/*
 * Checks how screens replace one another in a headless world. Loading a screen only records a
 * request; at the end of the frame the old screen's nodes are destroyed, the registered builder
 * fills the root and the loaded signal fires. Nodes under the persistent root live through the
 * switch. Recorders write their lifecycle calls to a shared journal, which shows the order of
 * these steps.
 */
#include "EngineTestSupport.h"
#include "engine/Screens.h"
#include "engine/testing/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;
using Testing::Recorder;

// Registers two small screens, each with one recorded node, and collects the names announced by
// the loaded signal.
class ScreensTest : public ::testing::Test {
protected:
    ScreensTest() {
        Screens::Register("Loading", [this](Node& root) {
            root.CreateChild("LoadingPanel")->AddComponent<Recorder>(&journal, "Loading");
        });
        Screens::Register("MainMenu", [this](Node& root) {
            root.CreateChild("Menu")->AddComponent<Recorder>(&journal, "Menu");
        });
        Screens::OnScreenLoaded().Subscribe([this](const std::string& name) { loaded.push_back(name); });
    }

    // Declared first: the world's teardown still writes to them.
    std::vector<std::string> journal;
    std::vector<std::string> loaded;
    // Members are destroyed in reverse order, so the world goes first while both vectors still
    // exist.
    HeadlessWorld world;
};

TEST_F(ScreensTest, SwitchHappensAtTheEndOfTheFrameAndKeepsThePersistentRoot) {
    Node* singleton = world->PersistentRoot().CreateChild("ServerManager");
    singleton->AddComponent<Recorder>(&journal, "Singleton");
    Screens::Load("Loading");
    // The request alone changes nothing: the active name stays empty until the frame is stepped.
    EXPECT_EQ(Screens::ActiveName(), "");
    world.StepFrame();
    EXPECT_EQ(Screens::ActiveName(), "Loading");
    NodeHandle loadingPanel = world->Find("LoadingPanel")->GetHandle();

    // Drops the entries of the first frame, including the singleton's Awake, OnEnable and Start.
    // Its absence from the list below then shows that the switch did not touch it.
    journal.clear();
    Screens::Load("MainMenu");
    EXPECT_TRUE(Screens::IsLoadPending());
    EXPECT_TRUE(loadingPanel.IsAlive()) << "the old screen lives until the frame ends";
    world.StepFrame();
    EXPECT_FALSE(loadingPanel.IsAlive());
    EXPECT_EQ(Screens::ActiveName(), "MainMenu");
    EXPECT_NE(world->Find("Menu"), nullptr);
    EXPECT_EQ(world->Find("ServerManager"), singleton);
    // Loading was built at the end of the previous frame, so its Start comes only now. Menu is
    // likewise built at the end of this one and has no Start yet.
    EXPECT_THAT(journal, ::testing::ElementsAre("Loading.Start", "Loading.OnDisable", "Loading.OnDestroy", "Menu.Awake",
                             "Menu.OnEnable"));
    EXPECT_THAT(loaded, ::testing::ElementsAre("Loading", "MainMenu"));
}

TEST_F(ScreensTest, MakePersistentCarriesANodeAcrossSwitches) {
    Screens::Load("Loading");
    world.StepFrame();
    Node* manager = world.Root().CreateChild("InternetConnectionManager");
    // Created under the screen's root, this node would go with the screen unless moved before the
    // switch.
    world->MakePersistent(manager);
    Screens::Load("MainMenu");
    world.StepFrame();
    EXPECT_EQ(world->Find("InternetConnectionManager"), manager);
}

TEST_F(ScreensTest, UnknownScreenLogsAnErrorAndChangesNothing) {
    Testing::LogCapture log;
    Screens::Load("Loading");
    world.StepFrame();
    Screens::Load("Nowhere");
    // An unknown name is refused at once, so no request is left for the end of the frame.
    EXPECT_FALSE(Screens::IsLoadPending());
    world.StepFrame();
    EXPECT_EQ(Screens::ActiveName(), "Loading");
    EXPECT_TRUE(log.Contains("no screen is named \"Nowhere\""));
}

TEST_F(ScreensTest, LastRequestOfAFrameWinsAndTraceNamesTheScreen) {
    Testing::LogCapture log;
    Log::EnableTrace(true);
    Screens::Load("Loading");
    Screens::Load("MainMenu");
    world.StepFrame();
    Log::EnableTrace(false);
    EXPECT_EQ(Screens::ActiveName(), "MainMenu");
    // The first request is replaced before it is carried out, so the Loading screen is never
    // announced.
    EXPECT_THAT(loaded, ::testing::ElementsAre("MainMenu"));
    EXPECT_TRUE(log.Contains("trace: screen MainMenu"));
}

} // namespace
} // namespace Quillmere::Engine
