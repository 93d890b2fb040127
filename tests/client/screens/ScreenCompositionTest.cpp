// What each screen places for the player: the back key, the reminders, the music at the stored level, and
// the picture catalogues, in the screens and the persistent root as the client composes them.

#include "tests/client/ProcessState.h"
#include "tests/client/account/auth/AccountTestKit.h"

#include "client/account/connection/ClientSettings.h"
#include "client/services/audio/AudioChannels.h"
#include "client/services/audio/AudioManager.h"
#include "client/services/notifications/LocalNotificationManager.h"
#include "client/services/pictures/AvatarManager.h"
#include "client/services/pictures/ResourcesStaticData.h"
#include "client/services/popups/BackButtonManager.h"
#include "client/services/popups/DialogPopupManager.h"
#include "client/screens/PersistentRootLayout.h"
#include "client/screens/loading/LoadingScreenLayout.h"
#include "client/screens/mainmenu/MainMenuLayout.h"
#include "client/menu/shell/MenuHeaderLayout.h"
#include "client/ui/DialogPopupLayout.h"
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/input/Input.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"
#include "platform/notifications/FakeNotificationService.h"

namespace Quillmere::Screens {
namespace {

using Account::Testing::AccountEnvironment;

// Composes the client's persistent root and screens without a server and looks at what they leave
// in place. Open loads a screen, steps it and checks that it has become the active one; the tests
// then read the effects through the trace log, the fake notification service, the mixer group and
// the headless audio backend. Those records add up over a test, so the checks either compare with
// an earlier count or clear the record first. One test may open several screens in a row, which is
// how it tells what belongs to a screen from what lasts for the run.
class ScreenCompositionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the root and the screens are built, so that the reminders go to the fake
        // service.
        Platform::Services::Current().Notifications = &notifications;
        PersistentRootLayout::Build(world.GetWorld(), Models::Market::CafeBazaar);
        LoadingScreenLayout::Register();
        MainMenuLayout::Register();
    }

    void Open(const char* screen) {
        Engine::Screens::Load(screen);
        // The frames let the newly loaded screen start before anything is read from it.
        Step(2);
        ASSERT_EQ(Engine::Screens::ActiveName(), screen);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Work queued for the main thread is run before the frame, so that same frame already
            // sees its results.
            env.dispatcher.Drain();
            world.StepFrame();
        }
    }
    // Presses the back key and lets the dialog's opening clip run.
    void PressBack() {
        Engine::Input::PressBack();
        // At 60 frames a second, a third of a second.
        Step(20);
    }
    // Returns all dialog lines logged since the test began, not just those of the current screen.
    static std::vector<std::string> Dialogs(const AccountEnvironment& env) { return env.Lines(Log::Level::Trace, "dialog "); }
    // Reads the level in effect on the mixer group, which can differ from the stored setting until
    // a screen applies it.
    static float MusicDecibels() {
        float value = 0;
        Services::AudioChannels::Music().GetFloat(Engine::AudioMixerGroup::VolumeParameter, value);
        return value;
    }

    TestSupport::ProcessStateReset processState;
    AccountEnvironment env;
    // Declared before the world, so the service outlives the scene that uses it.
    Platform::FakeNotificationService notifications;
    Engine::Testing::HeadlessWorld world;
};

TEST_F(ScreenCompositionTest, BackKeyAsksWhetherToQuitOnEveryScreen) {
    for (const char* screen : {"Loading", "MainMenu"}) {
        SCOPED_TRACE(screen);
        Open(screen);
        // The second screen starts with the first one's line already in the log, so only the
        // growth by one is compared.
        const std::size_t before = Dialogs(env).size();
        PressBack();
        ASSERT_EQ(Dialogs(env).size(), before + 1);
        EXPECT_EQ(Dialogs(env).back(), "dialog dialog_popup_quit_game");
        ASSERT_NE(Services::DialogPopupManager::Instance(), nullptr);
        // The log line shows that the dialog was asked for; this shows that it is really open.
        EXPECT_TRUE(Services::DialogPopupManager::Instance()->IsActive());
    }
}

TEST_F(ScreenCompositionTest, TheFirstMenuOfARunSchedulesTheRemindersOnce) {
    Open("Loading");
    EXPECT_EQ(notifications.ScheduleCalls(), 0);
    Open("MainMenu");
    // Old reminders are cleared once before the new ones are set, so they can't pile up from run
    // to run.
    EXPECT_EQ(notifications.CancelAllCalls(), 1);
    ASSERT_EQ(notifications.Scheduled().size(), 2u);
    EXPECT_TRUE(notifications.Scheduled().count(Services::LocalNotificationManager::FirstReminderId));
    EXPECT_TRUE(notifications.Scheduled().count(Services::LocalNotificationManager::SecondReminderId));

    Open("MainMenu");
    // Still the two calls of the first menu: opening the menu again neither schedules nor cancels.
    EXPECT_EQ(notifications.ScheduleCalls(), 2);
    EXPECT_EQ(notifications.CancelAllCalls(), 1);
}

TEST_F(ScreenCompositionTest, EachScreenPlaysItsMusicAtTheStoredLevel) {
    struct Case {
        const char* screen;
        // Stored as a float that serves as a flag: 1 is muted and 0 is on.
        float storedMusicMuted;
        float decibels;
    };
    for (const Case& c : {Case{"Loading", 1, Services::AudioChannels::MutedDecibels},
                          Case{"MainMenu", 1, Services::AudioChannels::MutedDecibels},
                          Case{"MainMenu", 0, Services::AudioChannels::OnDecibels}}) {
        SCOPED_TRACE(std::string(c.screen) + (c.storedMusicMuted > 0 ? " muted" : " on"));
        // A level left over from elsewhere must not survive the screen's start.
        Services::AudioChannels::Music().SetFloat(Engine::AudioMixerGroup::VolumeParameter, 0);
        // Must be stored before the screen opens, because the level is applied as the screen
        // starts.
        Engine::Preferences::Shared().SetFloat(Services::AudioChannels::MusicMutedKey, c.storedMusicMuted);
        Open(c.screen);
        EXPECT_FLOAT_EQ(MusicDecibels(), c.decibels);
        const Services::AudioManager* audio = Services::AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        // Expected in the muted cases too: muting lowers the level of the group and doesn't stop
        // the track.
        EXPECT_TRUE(audio->music.IsPlaying());
        EXPECT_EQ(audio->music.Clip().Name, "menu_music");
        EXPECT_TRUE(audio->music.Loop());
    }
}

// The first node under `root` (depth first) whose path ends with `path`.
Engine::Node* FindUnder(Engine::Node& root, const char* path) {
    // The path is tried from this node first and then from each child in turn, so
    // "Footer/Bar/Ranks" is found however deep its parent lies. If several nodes match, the first
    // one met wins.
    if (Engine::Node* found = root.Find(path))
        return found;
    for (const auto& child : root.Children())
        if (Engine::Node* found = FindUnder(*child, path))
            return found;
    return nullptr;
}

// The menu's buttons, those the layout kit builds (the dialog's) and those a layout builds itself (the
// footer's tabs, the header's), click through the effects group, so that muting effects silences them.
TEST_F(ScreenCompositionTest, TheMenusButtonsClickThroughTheEffectsGroup) {
    Open("MainMenu");
    // Opens the quit dialog, whose No button is the first one pressed below.
    PressBack();
    Engine::AudioHeadlessBackend* played = Engine::AudioSystem::Shared().Headless();
    ASSERT_NE(played, nullptr);
    for (const char* path : {Ui::DialogPopupLayout::NoButtonName, "Footer/Bar/Ranks", Menu::MenuHeaderLayout::BurgerButtonName}) {
        SCOPED_TRACE(path);
        Engine::Node* node = FindUnder(world.Root(), path);
        ASSERT_NE(node, nullptr);
        // Drops the sounds played so far, so the count covers this one press only.
        played->Clear();
        ASSERT_TRUE(node->GetComponent<Engine::Button>()->Click());
        int clicks = 0;
        for (const Engine::AudioPlayRecord& record : played->Played()) {
            if (record.Clip != "tap_button")
                continue;
            ++clicks;
            EXPECT_EQ(record.Group, Services::AudioChannels::EffectsGroupName);
            EXPECT_TRUE(record.OneShot);
        }
        // Zero would mean a silent button, and two a click sound attached twice.
        EXPECT_EQ(clicks, 1);
        // Half a second for whatever the press has set off, before the next button is tried.
        Step(30);
    }
}

TEST_F(ScreenCompositionTest, PicturesOfBoostersOnTheMenuAndOfAvatarsForTheWholeRun) {
    Open("Loading");
    // The booster pictures come with the menu, so there is no instance before it has been opened.
    EXPECT_EQ(Services::ResourcesStaticData::Instance(), nullptr);
    Open("MainMenu");
    const Services::ResourcesStaticData* pictures = Services::ResourcesStaticData::Instance();
    ASSERT_NE(pictures, nullptr);
    // The three calls show the order of precedence: with both flags true the booster has its own
    // picture, a false last flag gives the locked one, and a false middle flag gives a common
    // picture that no longer depends on the id.
    EXPECT_EQ(pictures->GetBoosterSprite(3, true, true)->Name, "booster_3");
    EXPECT_EQ(pictures->GetBoosterSprite(3, true, false)->Name, "booster_3_locked");
    EXPECT_EQ(pictures->GetBoosterSprite(3, false, true)->Name, "booster_inactive");
    EXPECT_EQ(pictures->GetBoosterFrameSprite(Models::Rarity::Legendary)->Name, "frame_legendary");
    EXPECT_EQ(pictures->GetBundleBoosterSprite(Models::BundleBoosterType::RandomGold)->Name, "bundle_2");

    // Leaves the menu again, to show that the avatar pictures don't depend on it.
    Open("Loading");
    const Services::AvatarManager* avatars = Services::AvatarManager::Instance();
    ASSERT_NE(avatars, nullptr);
    EXPECT_EQ(avatars->GetSpriteByID(11)->Name, "avatar_11");
    // Id 12 has no picture of its own and gets avatar_0, so the caller still has something to
    // draw.
    EXPECT_EQ(avatars->GetSpriteByID(12)->Name, "avatar_0");
}

} // namespace
} // namespace Quillmere::Screens
