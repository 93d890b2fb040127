// The first-run tutorial's two steps and outro, and the settings popup's switches and language.

#include "tests/client/menu/MenuTestKit.h"

#include "client/menu/shell/SettingPopup.h"
#include "client/menu/shell/SettingsLayout.h"
#include "client/menu/shell/ShowPopup.h"
#include "client/menu/shell/TutorialLayout.h"
#include "client/menu/shell/TutorialMainMenu.h"
#include "client/services/audio/AudioChannels.h"
#include "client/services/localization/LocalizationManager.h"
#include "client/services/localization/Localize.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/scene/Screens.h"
#include "engine/ui/Image.h"

namespace Quillmere::Menu::Testing {
namespace {

// Presses the tutorial's and the settings popup's buttons, or calls their handlers, and reads the
// outcome from node visibility, label keys, sprite names, preferences and mixer volumes. The
// tutorial moves by Next: first step, second step, then an outro whose end hides the view and, if
// Show asked for it, calls the start callback with the booster. The settings popup reads
// Preferences in Initialize, so tests store a value first and initialize again to see it.
class TutorialTest : public MenuFixture {
protected:
    void SetUp() override {
        tutorial = TutorialLayout::Build(*canvas, [this](std::int32_t booster) { started.push_back(booster); });
        world.StepFrame();
    }
    std::string NextKey() {
        return Find(TutorialLayout::NextButtonName)->GetComponentInChildren<Services::Localize>(true)->Key();
    }
    Engine::Animator* Animator() { return Find(TutorialLayout::ViewName)->GetComponent<Engine::Animator>(); }

    TutorialMainMenu* tutorial = nullptr;
    std::vector<std::int32_t> started;
};

TEST_F(TutorialTest, TwoStepsThenTheOutroStartsMatchmakingWithThePickedBooster) {
    EXPECT_FALSE(Shown(TutorialLayout::ViewName));
    tutorial->Show(true, 7);
    world.StepFrame();
    EXPECT_TRUE(Shown(TutorialLayout::ViewName));
    EXPECT_TRUE(Shown(TutorialLayout::Step1Name));
    EXPECT_EQ(NextKey(), "tutor_next");
    ASSERT_TRUE(Click(TutorialLayout::NextButtonName));
    world.StepFrame();
    EXPECT_EQ(NextKey(), "tutor_ok");
    EXPECT_TRUE(Animator()->IsInState("Tutorial_Step02"));
    EXPECT_TRUE(Shown(TutorialLayout::Step2Name));
    ASSERT_TRUE(Click(TutorialLayout::NextButtonName));
    world.StepFrame();
    EXPECT_TRUE(Animator()->IsInState("Tutorial_Outro"));
    // 0.9 and then 0.2 seconds bracket the end of the outro: nothing has started and the view is
    // still up before it, and both have changed after it.
    world.StepSeconds(0.9);
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(Shown(TutorialLayout::ViewName));
    world.StepSeconds(0.2);
    EXPECT_EQ(started, std::vector<std::int32_t>{7});
    EXPECT_FALSE(Shown(TutorialLayout::ViewName));
    EXPECT_FALSE(tutorial->IsStep2());
}

TEST_F(TutorialTest, TheHelpButtonsTutorialStartsNoSearchAndADoublePressStartsOne) {
    // The first argument decides whether the outro ends in a start; with false the booster 3 is
    // not passed on.
    tutorial->Show(false, 3);
    tutorial->Next();
    tutorial->Next();
    world.StepSeconds(1.5);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(Shown(TutorialLayout::ViewName));

    tutorial->Show(true, 4);
    tutorial->Next();
    tutorial->Next();
    world.StepSeconds(0.5);
    tutorial->Next(); // pressed again during the outro: it still ends on time
    // 0.5 and 0.6 make 1.1 seconds from the start of the outro. Had the third press restarted it,
    // only 0.6 would have run and the list would still be empty.
    world.StepSeconds(0.6);
    EXPECT_EQ(started, std::vector<std::int32_t>{4});
    EXPECT_FALSE(Shown(TutorialLayout::ViewName));
    // Time enough for a second outro to end, so a start queued by the extra press would show here.
    world.StepSeconds(1.5);
    EXPECT_EQ(started, std::vector<std::int32_t>{4});
}

TEST_F(TutorialTest, ShowingItAgainStartsOverOnTheFirstStepsLabel) {
    tutorial->Show(false, 0);
    tutorial->Next();
    ASSERT_EQ(NextKey(), "tutor_ok");
    // Shown again in the middle of step two, with no outro in between to put the step back.
    tutorial->Show(false, 0);
    EXPECT_EQ(NextKey(), "tutor_next");
    EXPECT_FALSE(tutorial->IsStep2());
}

class SettingsTest : public MenuFixture {
protected:
    void SetUp() override {
        // The manager's state is reached through static calls and would carry over from the test
        // before.
        Services::LocalizationManager::ResetForTests();
        world->PersistentRoot().CreateChild("LocalizationManager")->AddComponent<Services::LocalizationManager>();
        // The menu's builder is replaced by a counter, so a reload can be checked without building
        // the menu.
        Engine::Screens::Register("MainMenu", [this](Engine::Node&) { ++menuLoads; });
        popup = SettingsLayout::Build(*canvas);
        world.StepFrame();
        ShowPopup(*popup);
        world.StepFrame();
    }
    std::string IconOf(const char* path) { return Find(path)->GetComponent<Engine::Image>()->SpriteName(); }
    float Volume(Engine::AudioMixerGroup& group) {
        // If the group did not write the value it stays 0, which matches neither -80 nor 10.
        float value = 0;
        group.GetFloat(Engine::AudioMixerGroup::VolumeParameter, value);
        return value;
    }
    std::string LanguageKey() {
        return Find(SettingsLayout::LanguageLabelName)->GetComponent<Services::Localize>()->Key();
    }

    SettingPopup* popup = nullptr;
    int menuLoads = 0;
};

TEST_F(SettingsTest, TheSwitchesShowTheStoredChoicesAndToggleThem) {
    auto& prefs = Engine::Preferences::Shared();
    struct Case {
        const char* key;
        const char* button;
        Engine::AudioMixerGroup& group;
    };
    const Case cases[] = {
        {"IsMusicMuted", SettingsLayout::MusicButtonName, Services::AudioChannels::Music()},
        {"IsSFXMuted", SettingsLayout::SoundButtonName, Services::AudioChannels::Effects()},
    };
    // 1 means muted: the switch is off at -80, a click stores 0 and raises the group to 10, and
    // the next click stores 1 again.
    for (const Case& c : cases) {
        prefs.SetFloat(c.key, 1);
        popup->Initialize();
        EXPECT_EQ(IconOf(c.button), "switch_off") << c.key;
        EXPECT_EQ(Volume(c.group), -80) << c.key;
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(IconOf(c.button), "switch_on") << c.key;
        EXPECT_EQ(Volume(c.group), 10) << c.key;
        // The default of -1 tells a stored 0 from a key that was not written.
        EXPECT_EQ(prefs.GetFloat(c.key, -1), 0) << c.key;
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(IconOf(c.button), "switch_off") << c.key;
        EXPECT_EQ(prefs.GetFloat(c.key, -1), 1) << c.key;
        prefs.DeleteKey(c.key);
        popup->Initialize();
        EXPECT_EQ(IconOf(c.button), "switch_on") << "an absent key reads as on";
    }
}

TEST_F(SettingsTest, TheLanguageSwitchStoresTheOtherLanguageAndReloadsTheMenu) {
    Engine::Preferences::Shared().SetString("Language", "Farsi");
    popup->Initialize();
    EXPECT_EQ(LanguageKey(), "PERSIAN");
    EXPECT_EQ(IconOf(SettingsLayout::FlagName), "flag_farsi");
    ASSERT_TRUE(Click(SettingsLayout::LanguageButtonName));
    EXPECT_EQ(LanguageKey(), "ENGLISH");
    EXPECT_EQ(IconOf(SettingsLayout::FlagName), "flag_english");
    EXPECT_EQ(Engine::Preferences::Shared().GetString("Language"), "English");
    EXPECT_EQ(Services::LocalizationManager::CurrentLanguage(), Services::LocalizedLanguage::English);
    // The language changes within the click, but the menu is loaded only on the next frame.
    world.StepFrame();
    EXPECT_EQ(menuLoads, 1);
    EXPECT_EQ(Engine::Screens::ActiveName(), "MainMenu");
}

TEST_F(SettingsTest, TheLanguageSwitchGoesToFarsiFromEnglish) {
    Engine::Preferences::Shared().SetString("Language", "English");
    popup->Initialize();
    // No frame is stepped after the handler, so the load is still pending when it is checked.
    popup->OnToggleLangBtn();
    EXPECT_EQ(LanguageKey(), "PERSIAN");
    EXPECT_EQ(Engine::Preferences::Shared().GetString("Language"), "Farsi");
    EXPECT_TRUE(Engine::Screens::IsLoadPending());
}

TEST_F(SettingsTest, AnUnknownLanguageLeavesTheLanguageSwitchAsItWas) {
    // Both languages are tried, since a fall back to one fixed language would go unseen in the
    // case that already shows it.
    for (const char* shown : {"English", "Farsi"}) {
        Engine::Preferences::Shared().SetString("Language", shown);
        popup->Initialize();
        const std::string key = LanguageKey();
        const std::string flag = IconOf(SettingsLayout::FlagName);
        Engine::Preferences::Shared().SetString("Language", "Klingon");
        popup->Initialize();
        EXPECT_EQ(LanguageKey(), key) << shown;
        EXPECT_EQ(IconOf(SettingsLayout::FlagName), flag) << shown;
    }
}

} // namespace
} // namespace Quillmere::Menu::Testing
