#include "AudioFixture.h"

#include "client/services/audio/ButtonClickSound.h"
#include "engine/ui/Button.h"

namespace Quillmere::Services::Testing {
namespace {

// The mixer's exposed volume parameter of each group, in decibels: -80 is muted, 10 is on.
constexpr float Muted = -80;
constexpr float On = 10;

float GroupDecibels(Engine::AudioMixerGroup& group) {
    float value = 0;
    EXPECT_TRUE(group.GetFloat("Vol", value));
    return value;
}

TEST_F(AudioTest, StoredChoicesSetTheGroupLevels) {
    struct Case {
        const char* Name;
        bool Store;
        float Music;
        float Effects;
        float MusicDecibels;
        float EffectsDecibels;
    };
    const Case cases[] = {
        {"nothing stored means on", false, 0, 0, On, On},
        {"music muted", true, 1, 0, Muted, On},
        {"effects muted", true, 0, 1, On, Muted},
        {"both muted", true, 1, 1, Muted, Muted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::Preferences::Shared().DeleteAll();
        if (c.Store) {
            Engine::Preferences::Shared().SetFloat("IsMusicMuted", c.Music);
            Engine::Preferences::Shared().SetFloat("IsSFXMuted", c.Effects);
        }
        AudioChannels::ApplyStoredSettings();
        EXPECT_FLOAT_EQ(GroupDecibels(AudioChannels::Music()), c.MusicDecibels);
        EXPECT_FLOAT_EQ(GroupDecibels(AudioChannels::Effects()), c.EffectsDecibels);
    }
}

TEST_F(AudioTest, ChangingAChoiceStoresItAsAFloatAndAppliesItAtOnce) {
    AudioChannels::SetMusicMuted(true);
    AudioChannels::SetEffectsMuted(false);
    EXPECT_FLOAT_EQ(Engine::Preferences::Shared().GetFloat("IsMusicMuted", -1), 1);
    EXPECT_FLOAT_EQ(Engine::Preferences::Shared().GetFloat("IsSFXMuted", -1), 0);
    EXPECT_TRUE(AudioChannels::IsMusicMuted());
    EXPECT_FALSE(AudioChannels::IsEffectsMuted());
    EXPECT_FLOAT_EQ(GroupDecibels(AudioChannels::Music()), Muted);
    EXPECT_FLOAT_EQ(GroupDecibels(AudioChannels::Effects()), On);
}

TEST_F(AudioTest, MutedMusicStillSwitchesButIsSilent) {
    AudioChannels::SetMusicMuted(true);
    AudioManager& audio = Open("MainMenu");
    audio.StartMatchMaking();
    EXPECT_EQ(CurrentMusic(), "matchmakingLoop");
    EXPECT_FLOAT_EQ(PlaysOf("menuMusic").at(0).Gain, 0);
    EXPECT_FLOAT_EQ(PlaysOf("matchmakingLoop").at(0).Gain, 0);
    EXPECT_GT(PlaysOf("matchmakingStart").at(0).Gain, 0); // effects are not muted

    // Unmuting while it plays makes the running loop audible without restarting it.
    AudioChannels::SetMusicMuted(false);
    world.StepFrame();
    EXPECT_GT(Recorder().Gain(audio.music.MainVoice()), 0);
    EXPECT_EQ(PlaysOf("matchmakingLoop").size(), 1u);
}

TEST_F(AudioTest, MutedEffectsSilenceOneShotsBoardSourcesAndButtonClicks) {
    AudioChannels::SetEffectsMuted(true);
    AudioManager& audio = Open("Game");
    world.StepSeconds(3.1);

    // A board object plays a clip from the catalogue on its own source, routed to the effects group.
    Engine::AudioSource tower("tower");
    tower.SetOutput(audio.sfxMixer);
    tower.SetVolume(0.1f);
    tower.PlayOneShot(audio.boosterStart);

    Engine::Node* buttonNode = world.Root().CreateChild("Button");
    auto* button = buttonNode->AddComponent<Engine::Button>();
    buttonNode->AddComponent<ButtonClickSound>()->ClickClip = Clip("click", 0.2f);
    button->Click();

    audio.PlayCoinCollect();
    for (const char* clip : {"matchmakingEnd", "boosterStart", "click", "coinCollect"}) {
        SCOPED_TRACE(clip);
        ASSERT_EQ(PlaysOf(clip).size(), 1u);
        EXPECT_EQ(PlaysOf(clip)[0].Group, AudioChannels::EffectsGroupName);
        EXPECT_FLOAT_EQ(PlaysOf(clip)[0].Gain, 0);
    }
    EXPECT_GT(PlaysOf("mainMusic").at(0).Gain, 0);
}

TEST_F(AudioTest, ButtonClickSoundPlaysOncePerClickAndStopsListeningWhenDestroyed) {
    Engine::Node* buttonNode = world.Root().CreateChild("Button");
    auto* button = buttonNode->AddComponent<Engine::Button>();
    buttonNode->AddComponent<ButtonClickSound>()->ClickClip = Clip("click", 0.2f);
    button->Click();
    button->Click();
    EXPECT_EQ(PlaysOf("click").size(), 2u);
    EXPECT_TRUE(PlaysOf("click")[0].OneShot);

    // A copy listens to its own button only.
    Engine::Node* copy = Engine::Node::Instantiate(*buttonNode, &world.Root());
    copy->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(PlaysOf("click").size(), 3u);
    Engine::Node::Destroy(buttonNode);
    world.StepFrame();
    copy->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(PlaysOf("click").size(), 4u);
}

} // namespace
} // namespace Quillmere::Services::Testing
