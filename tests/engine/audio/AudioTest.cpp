/*
 * Plays clips through sources, mixer groups and an audio system whose headless backend records
 * each start and keeps the state of its voices. A source hands its clip to the system, the gain
 * comes from source and group volume, and time moves by explicit updates or by the frames of a
 * world. Tests read the list of starts, which keeps entries after a sound ends, apart from the
 * count of voices still playing. Fades and clip ends advance only with that clock.
 */
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/support/Log.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Quillmere::Engine {
namespace {

// An audio system of its own per test, driven by hand unless a test puts it in a world.
class AudioTest : public ::testing::Test {
protected:
    // Console logging is off during a test and on again afterwards; the setting is static and
    // would otherwise carry over to later tests.
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }

    // Dereferences the pointer directly, so it holds only for a system that runs on the headless
    // backend.
    AudioHeadlessBackend& Recorder() { return *audio.Headless(); }

    // Declared before the two groups, which are references to objects made by its mixer.
    AudioSystem audio;
    AudioMixerGroup& music = audio.Mixer().CreateGroup("Music");
    AudioMixerGroup& sfx = audio.Mixer().CreateGroup("SFX");
    AudioClip loop{"menuMusic", 30};
    AudioClip tap{"tapBtn", 0.2f};
};

TEST_F(AudioTest, RecordsWhatPlaysWithSourceKindAndTime) {
    AudioSource musicSource("music", &audio);
    AudioSource effects("sfx", &audio);
    musicSource.SetOutput(&music);
    effects.SetOutput(&sfx);
    musicSource.SetClip(loop);
    musicSource.SetLoop(true);
    musicSource.Play();
    // Moves the clock, so the one-shot below is recorded at 0.5 s while the music keeps its start
    // time of 0.
    audio.Update(0.5f);
    effects.PlayOneShot(tap);
    effects.PlayOneShot(AudioClip{}); // an empty slot plays nothing

    const auto& played = Recorder().Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].Clip, "menuMusic");
    EXPECT_EQ(played[0].Source, "music");
    EXPECT_EQ(played[0].Group, "Music");
    EXPECT_FALSE(played[0].OneShot);
    EXPECT_TRUE(played[0].Loop);
    EXPECT_DOUBLE_EQ(played[0].Time, 0);
    EXPECT_EQ(played[1].Clip, "tapBtn");
    EXPECT_EQ(played[1].Source, "sfx");
    EXPECT_TRUE(played[1].OneShot);
    EXPECT_DOUBLE_EQ(played[1].Time, 0.5);
    EXPECT_TRUE(musicSource.IsPlaying());
    EXPECT_FALSE(effects.IsPlaying()); // one-shots are not the source's own clip
}

TEST_F(AudioTest, ClipsEndByTheirLengthUnlessLooping) {
    AudioSource source("s", &audio);
    source.SetClip(AudioClip{"sting", 2});
    source.Play();
    AudioSource looping("l", &audio);
    looping.SetClip(AudioClip{"loop", 2});
    looping.SetLoop(true);
    looping.Play();
    source.PlayOneShot(AudioClip{"unknownLength", 0});
    audio.Update(1.0f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Recorder().PlayingCount(), 2); // the clip of unknown length ended at the first update
    // Reaches 2 s, the exact length of both clips: the plain one ends at its length, not after it,
    // and the looping one goes on.
    audio.Update(1.0f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_EQ(Recorder().PlayingCount(), 1);
}

TEST_F(AudioTest, PlayRestartsStopEndsOneShotsToo) {
    AudioSource source("s", &audio);
    source.SetClip(loop);
    source.Play();
    source.PlayOneShot(tap);
    source.Play(); // the clip restarts; the one-shot goes on
    EXPECT_EQ(Recorder().PlayingCount(), 2);
    source.Stop();
    EXPECT_EQ(Recorder().PlayingCount(), 0);
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(AudioClip{});
    source.Play(); // no clip: nothing
    // Three starts were recorded: the clip, the one-shot and the restart. Stopping removes none of
    // them.
    EXPECT_EQ(Recorder().Played().size(), 3u);
}

TEST_F(AudioTest, MixerVolumeInDecibelsScalesEverySourceOfTheGroup) {
    AudioSource pawn("pawn", &audio);
    pawn.SetOutput(&sfx);
    pawn.SetVolume(0.1f);
    pawn.SetClip(AudioClip{"pawnMove", 5});
    pawn.Play();
    // The voice id is kept so that the loop below measures a sound that is already playing, not a
    // new one.
    AudioVoiceId voice = pawn.MainVoice();
    EXPECT_FLOAT_EQ(Recorder().Gain(voice), 0.1f);

    struct Case {
        float decibels;
        float gain;
    };
    // Gain is 10 to the power of dB / 20, with -80 and below treated as silence. For the source's
    // 0.1, +10 dB gives about 0.316 and -6 dB about 0.05.
    const Case cases[] = {{-80, 0}, {-200, 0}, {0, 1}, {10, std::pow(10.0f, 0.5f)}, {-6, std::pow(10.0f, -0.3f)}};
    for (const Case& c : cases) {
        ASSERT_TRUE(sfx.SetFloat("Vol", c.decibels));
        // A step of zero length brings the new group gain to the running voice without moving the
        // clock.
        audio.Update(0);
        EXPECT_NEAR(Recorder().Gain(voice), 0.1f * c.gain, 1e-6) << c.decibels << " dB";
    }
    // A sound started while muted starts silent, and the mute covers groups below too.
    sfx.SetFloat("Vol", -80);
    // Sits under the muted group and has no volume set of its own, so the silence must come from
    // its parent.
    AudioMixerGroup& below = audio.Mixer().CreateGroup("Dice", &sfx);
    AudioSource dice("dice", &audio);
    dice.SetOutput(&below);
    dice.PlayOneShot(AudioClip{"diceRoll1", 1});
    EXPECT_FLOAT_EQ(Recorder().Played().back().Gain, 0);
    // Music is another group and is not affected.
    EXPECT_FLOAT_EQ(music.Gain(), 1);
}

TEST_F(AudioTest, ExposedParametersAreChecked) {
    float value = 123;
    EXPECT_TRUE(sfx.SetFloat("Vol", 10));
    EXPECT_TRUE(sfx.GetFloat("Vol", value));
    EXPECT_FLOAT_EQ(value, 10);
    // Unknown names are refused, and a failed read leaves the output variable as it was, here at
    // 10.
    EXPECT_FALSE(sfx.SetFloat("Volume", -80));
    EXPECT_FALSE(sfx.GetFloat("Pitch", value));
    EXPECT_FLOAT_EQ(value, 10);
    // NaN is accepted as a call but stored as 0 dB, so it cannot spread into the gains.
    EXPECT_TRUE(sfx.SetFloat("Vol", std::nanf("")));
    EXPECT_FLOAT_EQ(sfx.VolumeDecibels(), 0);
    EXPECT_EQ(&audio.Mixer().CreateGroup("SFX"), &sfx); // one group per name
}

TEST_F(AudioTest, FadeMovesTheVolumeOverTimeThenCallsBack) {
    AudioSource source("music", &audio);
    source.SetClip(loop);
    source.SetLoop(true);
    source.Play();
    bool done = false;
    source.Fade(0, 0.5f, [&] { done = true; });
    // Half of the 0.5 s fade from 1 to 0 leaves 0.5, and the playing voice follows.
    audio.Update(0.25f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(Recorder().Gain(source.MainVoice()), 0.5f);
    EXPECT_FALSE(done);
    audio.Update(0.25f);
    EXPECT_FLOAT_EQ(source.Volume(), 0);
    EXPECT_TRUE(done);
    EXPECT_TRUE(source.IsPlaying()); // silent, still playing
    // Setting the volume cancels a fade.
    source.Fade(1, 1);
    source.SetVolume(0.3f);
    // One second is as long as the cancelled fade, so a fade still alive would have reached 1.
    audio.Update(1);
    EXPECT_FLOAT_EQ(source.Volume(), 0.3f);
}

TEST_F(AudioTest, AFadeCallbackMayDestroyTheSource) {
    auto first = std::make_unique<AudioSource>("first", &audio);
    auto second = std::make_unique<AudioSource>("second", &audio);
    // Both fades end in the same update and each callback destroys the other source. Whichever
    // runs first, the second must be dropped before it is called, and the walk over the sources
    // must survive the removal.
    first->Fade(0, 0.1f, [&] { second.reset(); });
    second->Fade(0, 0.1f, [&] { first.reset(); });
    audio.Update(0.2f);
    EXPECT_TRUE(first == nullptr || second == nullptr);
}

TEST_F(AudioTest, DestroyingASourceStopsItsVoices) {
    {
        AudioSource source("s", &audio);
        source.SetClip(loop);
        source.Play();
        source.PlayOneShot(tap);
        EXPECT_EQ(Recorder().PlayingCount(), 2);
    }
    // The system outlives the source, so ending the scope has to end both the clip and the
    // one-shot.
    EXPECT_EQ(Recorder().PlayingCount(), 0);
    audio.Update(1); // no voice points at the dead source any more
}

TEST_F(AudioTest, RunsOnTheClockOfTheWorldItPlaysIn) {
    // From here the frames of this world drive the audio clock, and the test makes no update calls
    // itself.
    Testing::HeadlessWorld world(0.25f);
    AudioSource source("s", &audio);
    source.SetClip(AudioClip{"sting", 1});
    world.StepFrames(2);
    source.Play(); // joins the world's frame
    EXPECT_DOUBLE_EQ(Recorder().Played().back().Time, 0.5);
    // Three frames are 0.75 s of the 1 s clip; the fourth brings it to its end.
    world.StepFrames(3);
    EXPECT_TRUE(source.IsPlaying());
    world.StepFrame();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, SharedSystemRecordsByDefault) {
    AudioSystem& shared = AudioSystem::Shared();
    ASSERT_NE(shared.Headless(), nullptr);
    // The shared system lives on between tests, so the record is emptied before use and again at
    // the end.
    shared.Headless()->Clear();
    {
        AudioSource source("sfx");
        source.PlayOneShot(AudioClip{"win", 2});
    }
    // The source is already gone, but its start stays in the record.
    ASSERT_EQ(shared.Headless()->Played().size(), 1u);
    EXPECT_EQ(shared.Headless()->Played()[0].Clip, "win");
    shared.Headless()->Clear();
}

} // namespace
} // namespace Quillmere::Engine
