/*
 * Drives screen switches in a headless world and reads the results from a journal of lifecycle
 * calls and a list of loaded names. A request only marks a switch as pending and stepping the
 * frame carries it out, so the tests request, step and then check. Nodes under the persistent root
 * have to come through a switch, while those of the old screen go. The later tests run tweens and
 * sounds across a switch and through the end of a world.
 */
#include "tests/engine/EngineTestSupport.h"
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Screens.h"
#include "engine/animation/Tween.h"
#include "engine/testing/HeadlessWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillmere::Engine {
namespace {

using Testing::HeadlessWorld;
using Testing::Recorder;

class ScreensTest : public ::testing::Test {
protected:
    // The world member is already built when this body runs, so the screens and the listener are
    // registered while a world exists. The callbacks capture the fixture and write to its two
    // lists.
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
    HeadlessWorld world;
};

TEST_F(ScreensTest, SwitchHappensAtTheEndOfTheFrameAndKeepsThePersistentRoot) {
    Node* singleton = world->PersistentRoot().CreateChild("ServerManager");
    singleton->AddComponent<Recorder>(&journal, "Singleton");
    Screens::Load("Loading");
    EXPECT_EQ(Screens::ActiveName(), "");
    world.StepFrame();
    EXPECT_EQ(Screens::ActiveName(), "Loading");
    // A handle can still be asked whether its node lives after the switch has destroyed it, which
    // a plain pointer could not.
    NodeHandle loadingPanel = world->Find("LoadingPanel")->GetHandle();

    // Drops the entries from the first load, so the expected list below begins with the frame that
    // switches screens.
    journal.clear();
    Screens::Load("MainMenu");
    EXPECT_TRUE(Screens::IsLoadPending());
    EXPECT_TRUE(loadingPanel.IsAlive()) << "the old screen lives until the frame ends";
    world.StepFrame();
    EXPECT_FALSE(loadingPanel.IsAlive());
    EXPECT_EQ(Screens::ActiveName(), "MainMenu");
    EXPECT_NE(world->Find("Menu"), nullptr);
    EXPECT_EQ(world->Find("ServerManager"), singleton);
    // The panel was built at the end of the previous frame, so its Start comes only in this one,
    // just before it is torn down. The menu is built at the end of this frame and has no Start
    // yet. No entry of the singleton appears, so it was neither disabled nor destroyed.
    EXPECT_THAT(journal, ::testing::ElementsAre("Loading.Start", "Loading.OnDisable", "Loading.OnDestroy", "Menu.Awake",
                             "Menu.OnEnable"));
    EXPECT_THAT(loaded, ::testing::ElementsAre("Loading", "MainMenu"));
}

TEST_F(ScreensTest, MakePersistentCarriesANodeAcrossSwitches) {
    Screens::Load("Loading");
    world.StepFrame();
    Node* manager = world.Root().CreateChild("InternetConnectionManager");
    // The node was made under the ordinary root, so it has to be moved before the frame that
    // carries out the switch.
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
    // An unknown name is refused at the request itself, before any frame is stepped.
    EXPECT_FALSE(Screens::IsLoadPending());
    world.StepFrame();
    EXPECT_EQ(Screens::ActiveName(), "Loading");
    EXPECT_TRUE(log.Mentions("no screen is named \"Nowhere\""));
}

TEST_F(ScreensTest, LastRequestOfAFrameWinsAndTraceNamesTheScreen) {
    Testing::LogCapture log;
    Log::EnableTrace(true);
    Screens::Load("Loading");
    Screens::Load("MainMenu");
    world.StepFrame();
    // Switched off before the checks, so a failing one can't leave tracing on for later tests.
    Log::EnableTrace(false);
    EXPECT_EQ(Screens::ActiveName(), "MainMenu");
    // The second request replaced the first before the frame ended, so the listener never heard of
    // Loading.
    EXPECT_THAT(loaded, ::testing::ElementsAre("MainMenu"));
    EXPECT_TRUE(log.Mentions("screen MainMenu", Log::Level::Trace));
}

// The tween and audio systems belong to the world, not to its tree: a switch neither stops them nor finds
// anything of theirs among the singletons.
TEST_F(ScreensTest, TweensAndSoundsRunOnAcrossASwitch) {
    AudioSystem audio;
    Node* keeper = world->PersistentRoot().CreateChild("Keeper");
    Screens::Load("Loading");
    world.StepFrame();
    Tween::LocalMoveX(*keeper, 10, 1).SetEase(Ease::Linear);
    AudioSource music("music", &audio);
    music.SetClip(AudioClip{"theme", 2});
    music.Play();
    Screens::Load("MainMenu");
    world.StepFrame();
    EXPECT_EQ(world->PersistentRoot().ChildCount(), 1u);
    world.StepSeconds(1);
    // The tween lasts 1 second and the clip 2. After this second the tween rests at its end value
    // of 10 while the clip still plays, and the further 1.1 seconds carry the clip past its end.
    EXPECT_FLOAT_EQ(keeper->Position().x, 10);
    EXPECT_TRUE(music.IsPlaying());
    world.StepSeconds(1.1);
    EXPECT_FALSE(music.IsPlaying());
}

// Makes a tween and a sound from OnDestroy, as a screen element that "says goodbye" would.
class LastWords : public Component {
public:
    explicit LastWords(AudioSystem* audio) : audio(audio) {}
    void OnDestroy() override {
        Tween::Scale(*GetNode(), 2.0f, 1);
        // The source is a local that ends with this function, so the sound is started by a source
        // that is gone at once, on a node that is going too.
        AudioSource farewell("farewell", audio);
        farewell.PlayOneShot(AudioClip{"bye", 1});
    }

private:
    // Not owned. It is used in OnDestroy, so it has to outlive the world that holds this
    // component.
    AudioSystem* audio;
};

TEST(WorldTeardownTest, TweensAndSoundsMadeWhileTheWorldEndsAreHarmless) {
    Testing::LogCapture log;
    // Declared outside the block, so it is still alive when the ending world runs OnDestroy on
    // both components.
    AudioSystem outliving;
    {
        HeadlessWorld doomed;
        doomed->PersistentRoot().CreateChild("Singleton")->AddComponent<LastWords>(&outliving);
        doomed.Root().CreateChild("Panel")->AddComponent<LastWords>(&outliving);
        doomed.StepFrame();
    }
    // The audio system left the ended world and runs on its own steps again.
    outliving.Update(2);
    // The farewell clips last 1 second, so one update of 2 seconds leaves none playing.
    EXPECT_EQ(outliving.Headless()->PlayingCount(), 0);

    HeadlessWorld survivor;
    {
        // The reverse order: here the audio system ends before the world, with a clip of 5 seconds
        // still under way.
        AudioSystem shortLived;
        AudioSource blip("blip", &shortLived);
        blip.PlayOneShot(AudioClip{"blip", 5});
        survivor.StepFrame();
    }
    survivor.StepFrames(2); // the world no longer runs the audio system that ended first
    // The capture was opened at the top of the test, so this covers both orders of teardown.
    EXPECT_TRUE(log.Lines(Log::Level::Error).empty()) << ::testing::PrintToString(log.Tagged());
}

} // namespace
} // namespace Quillmere::Engine
