#include "AudioFixture.h"

#include <cmath>

namespace Quillmere::Services::Testing {
namespace {

// The match music waits for the match-start banner and the opponent reveal. Written out rather than read
// from the manager, so that a changed delay fails here.
constexpr double MatchMusicDelaySeconds = 3;
// The remaining-time sting plays for 2000 ms before the ending music; the search loop fades over half a second.
constexpr double StingSeconds = 2;
constexpr double SearchFadeSeconds = 0.5;

TEST_F(AudioTest, EachScreenStartsItsOwnLoopingMusic) {
    struct Case {
        const char* Screen;
        const char* Music;
        double StartsAfter;
    };
    const Case cases[] = {
        {"MainMenu", "menuMusic", 0},
        {"Game", "mainMusic", MatchMusicDelaySeconds},
        {"Loading", "layoutMusic", 0}, // any other screen keeps the clip its layout gives
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Screen);
        Recorder().Clear();
        Open(c.Screen);
        const double opened = Now();
        world.StepSeconds(c.StartsAfter + 0.1);
        const auto plays = PlaysOf(c.Music);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays[0].Loop);
        EXPECT_FALSE(plays[0].OneShot);
        EXPECT_EQ(plays[0].Group, AudioChannels::MusicGroupName);
        EXPECT_NEAR(plays[0].Time, opened + c.StartsAfter, 0.05);
        EXPECT_EQ(CurrentMusic(), c.Music);
    }
}

TEST_F(AudioTest, MatchScreenPlaysTheFoundStingAtOnceAndNoMusicDuringTheBanner) {
    Open("Game");
    const auto sting = PlaysOf("matchmakingEnd");
    ASSERT_EQ(sting.size(), 1u);
    EXPECT_TRUE(sting[0].OneShot);
    EXPECT_EQ(sting[0].Group, AudioChannels::EffectsGroupName);
    world.StepSeconds(MatchMusicDelaySeconds - 0.2);
    EXPECT_TRUE(PlaysOf("mainMusic").empty());
    EXPECT_EQ(CurrentMusic(), "");
}

TEST_F(AudioTest, MatchmakingSwitchesToTheSearchLoopAndBackOnCancel) {
    AudioManager& audio = Open("MainMenu");
    audio.StartMatchMaking();
    const auto start = PlaysOf("matchmakingStart");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0].OneShot);
    EXPECT_EQ(CurrentMusic(), "matchmakingLoop");
    EXPECT_TRUE(PlaysOf("matchmakingLoop").at(0).Loop);
    EXPECT_TRUE(PlaysOf("menuMusic").at(0).Stopped);

    audio.CancelMatchMaking();
    EXPECT_EQ(CurrentMusic(), "menuMusic");
    EXPECT_EQ(PlaysOf("menuMusic").size(), 2u);
    EXPECT_TRUE(PlaysOf("menuMusic").back().Loop);
    EXPECT_TRUE(PlaysOf("matchmakingLoop").at(0).Stopped);
}

TEST_F(AudioTest, FoundMatchFadesTheSearchLoopOutOverHalfASecond) {
    AudioManager& audio = Open("MainMenu");
    audio.StartMatchMaking();
    const auto voice = audio.music.MainVoice();
    const float before = Recorder().Gain(voice);
    ASSERT_GT(before, 0);
    audio.SuccessMatchMaking();
    world.StepSeconds(SearchFadeSeconds / 2);
    const float halfway = Recorder().Gain(voice);
    EXPECT_LT(halfway, before);
    EXPECT_GT(halfway, 0);
    world.StepSeconds(SearchFadeSeconds / 2 + 0.05);
    EXPECT_FLOAT_EQ(audio.music.Volume(), 0);
    EXPECT_FLOAT_EQ(Recorder().Gain(voice), 0);
}

TEST_F(AudioTest, RemainingTimeStingsPlayOnceThenTheEndingMusicOnceThrough) {
    struct Case {
        const char* Name;
        void (AudioManager::*Play)();
        const char* Sting;
    };
    const Case cases[] = {
        {"30 seconds", &AudioManager::Play30SecondsRemainingMusic, "30SecondsRemaining"},
        {"10 seconds", &AudioManager::Play10SecondsRemainingMusic, "10SecondsRemaining"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AudioManager& audio = Open("Game");
        world.StepSeconds(MatchMusicDelaySeconds + 0.1);
        Recorder().Clear();
        const double calledAt = Now();
        (audio.*c.Play)();
        EXPECT_EQ(CurrentMusic(), c.Sting);
        EXPECT_FALSE(PlaysOf(c.Sting).at(0).Loop);

        world.StepSeconds(StingSeconds - 0.1);
        EXPECT_TRUE(PlaysOf("endingMusic").empty());
        world.StepSeconds(0.2);
        const auto ending = PlaysOf("endingMusic");
        ASSERT_EQ(ending.size(), 1u);
        EXPECT_FALSE(ending[0].Loop);
        EXPECT_NEAR(ending[0].Time, calledAt + StingSeconds, 0.05);
        EXPECT_EQ(CurrentMusic(), "endingMusic");
    }
}

TEST_F(AudioTest, LaterStingIsNotCutShortByTheEarlierOnesEnding) {
    AudioManager& audio = Open("Game");
    world.StepSeconds(MatchMusicDelaySeconds + 0.1);
    audio.Play30SecondsRemainingMusic();
    world.StepSeconds(1);
    audio.Play10SecondsRemainingMusic();
    world.StepSeconds(1.5); // the 30-second sting's ending would be due here
    EXPECT_EQ(CurrentMusic(), "10SecondsRemaining");
    world.StepSeconds(0.6);
    EXPECT_EQ(CurrentMusic(), "endingMusic");
    EXPECT_EQ(PlaysOf("endingMusic").size(), 1u);
}

TEST_F(AudioTest, GameResultReplacesTheEffectsClipAndADrawLoses) {
    struct Case {
        Models::GameResult Result;
        const char* Clip;
    };
    const Case cases[] = {
        {Models::GameResult::Win, "win"},
        {Models::GameResult::Lose, "lose"},
        {Models::GameResult::Draw, "lose"},
    };
    AudioManager& audio = Open("Game");
    for (const Case& c : cases) {
        SCOPED_TRACE(Models::GameResultName(c.Result));
        Recorder().Clear();
        audio.PlayGameResult(c.Result);
        ASSERT_EQ(Recorder().Played().size(), 1u);
        EXPECT_EQ(Recorder().Played()[0].Clip, c.Clip);
        EXPECT_FALSE(Recorder().Played()[0].OneShot);
        EXPECT_EQ(audio.sfx.Clip().Name, c.Clip);
    }
}

TEST_F(AudioTest, EffectOperationsPlayTheirClipOnceOverWhatPlays) {
    struct Case {
        const char* Name;
        void (AudioManager::*Play)();
        const char* Clip;
    };
    const Case cases[] = {
        {"BtnSfx", &AudioManager::BtnSfx, "tapBtn"},
        {"PlayCoinCollect", &AudioManager::PlayCoinCollect, "coinCollect"},
        {"PlayTrophyCollect", &AudioManager::PlayTrophyCollect, "trophyCollect"},
        {"PlayWheel", &AudioManager::PlayWheel, "wheel"},
        {"PlayReset", &AudioManager::PlayReset, "reset"},
        {"PlayBoosterCharge", &AudioManager::PlayBoosterCharge, "boosterCharge"},
        {"PlayBoosterClick", &AudioManager::PlayBoosterClick, "boosterClick"},
        {"PlayBoosterStart", &AudioManager::PlayBoosterStart, "boosterStart"},
    };
    AudioManager& audio = Open("Game");
    audio.PlayGameResult(Models::GameResult::Win);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        (audio.*c.Play)();
        const auto plays = PlaysOf(c.Clip);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays[0].OneShot);
        EXPECT_EQ(plays[0].Group, AudioChannels::EffectsGroupName);
    }
    EXPECT_TRUE(audio.sfx.IsPlaying()); // the one-shots overlapped the result sting
}

TEST_F(AudioTest, BoosterSoundsPlayOnlyForEntriesThatHoldAClip) {
    struct Case {
        int Index;
        const char* Clip; // null: nothing plays
    };
    const Case cases[] = {{0, "booster1"}, {1, nullptr}, {2, "booster3"}, {3, nullptr}, {-1, nullptr}, {1000, nullptr}};
    AudioManager& audio = Open("Game");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Index);
        Recorder().Clear();
        audio.PlayBoosterSfx(c.Index);
        if (!c.Clip) {
            EXPECT_TRUE(Recorder().Played().empty());
            continue;
        }
        ASSERT_EQ(Recorder().Played().size(), 1u);
        EXPECT_EQ(Recorder().Played()[0].Clip, c.Clip);
        EXPECT_TRUE(Recorder().Played()[0].OneShot);
    }
}

TEST_F(AudioTest, EveryScreenHasItsOwnManagerAndTheOldOneFallsSilent) {
    AudioManager& menu = Open("MainMenu");
    menu.StartMatchMaking();
    const auto searchVoice = menu.music.MainVoice();
    menu.SuccessMatchMaking();
    AudioManager& game = Open("Game");
    EXPECT_EQ(AudioManager::Instance(), &game);
    EXPECT_FLOAT_EQ(Recorder().Gain(searchVoice), -1); // stopped with the menu's manager
    EXPECT_FLOAT_EQ(game.music.Volume(), 1);           // the match screen's manager starts fresh
}

} // namespace
} // namespace Quillmere::Services::Testing
