#pragma once
// A headless world with the three screens, each holding an AudioManager with named clips, on the shared
// audio system whose recording backend shows what played, when, and how loud.

#include "client/services/audio/AudioChannels.h"
#include "client/services/audio/AudioManager.h"
#include "engine/audio/AudioHeadlessBackend.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"
#include "engine/scene/Screens.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmere::Services::Testing {

inline Engine::AudioClip Clip(const char* name, float length = 60) { return Engine::AudioClip{name, length}; }

// Every clip role gets a clip named after it, so records name the role that played.
inline void FillClips(AudioManager& manager) {
    manager.menuMusic = Clip("menuMusic");
    manager.matchmakingStart = Clip("matchmakingStart", 1);
    manager.matchmakingLoop = Clip("matchmakingLoop");
    manager.matchmakingEnd = Clip("matchmakingEnd", 1);
    manager.coinCollect = Clip("coinCollect", 1);
    manager.trophyCollect = Clip("trophyCollect", 1);
    manager.wheel = Clip("wheel", 1);
    manager.tapBtn = Clip("tapBtn", 0.2f);
    manager.mainMusic = Clip("mainMusic");
    manager._30SecondsRemainingMusic = Clip("30SecondsRemaining", 2);
    manager._10SecondsRemainingMusic = Clip("10SecondsRemaining", 2);
    manager.endingMusic = Clip("endingMusic", 30);
    manager.reset = Clip("reset", 1);
    manager.boosterCharge = Clip("boosterCharge", 1);
    manager.boosterClick = Clip("boosterClick", 1);
    manager.boosterStart = Clip("boosterStart", 1);
    manager.boosterSounds = {Clip("booster1", 1), Engine::AudioClip{}, Clip("booster3", 1)};
    manager.win = Clip("win", 3);
    manager.lose = Clip("lose", 3);
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        Engine::Preferences::Shared().DeleteAll();
        AudioChannels::Music().SetFloat(Engine::AudioMixerGroup::VolumeParameter, 0);
        AudioChannels::Effects().SetFloat(Engine::AudioMixerGroup::VolumeParameter, 0);
        for (const char* screen : {"Loading", "MainMenu", "Game"})
            Engine::Screens::Register(screen, [this](Engine::Node& root) {
                auto* manager = root.CreateChild("AudioManager")->AddComponent<AudioManager>();
                FillClips(*manager);
                manager->music.SetClip(Clip("layoutMusic"));
            });
        Recorder().Clear();
    }

    void TearDown() override {
        Engine::Preferences::Shared().DeleteAll();
        Log::SetConsole(true);
    }

    Engine::AudioHeadlessBackend& Recorder() { return *Engine::AudioSystem::Shared().Headless(); }

    // Loads the screen and runs its first frame, in which the manager starts.
    AudioManager& Open(const char* screen) {
        Engine::Screens::Load(screen);
        world.StepFrame();
        world.StepFrame();
        AudioManager* manager = AudioManager::Instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    // The records of one clip, in the order they started.
    std::vector<Engine::AudioPlayRecord> PlaysOf(const std::string& clip) {
        std::vector<Engine::AudioPlayRecord> found;
        for (const auto& record : Recorder().Played())
            if (record.Clip == clip)
                found.push_back(record);
        return found;
    }

    // The clip the music source plays now, or empty.
    std::string CurrentMusic() {
        const AudioManager* manager = AudioManager::Instance();
        if (!manager || !manager->music.IsPlaying())
            return {};
        return manager->music.Clip().Name;
    }

    double Now() { return world.GetClock().UnscaledTime(); }

    Engine::Testing::HeadlessWorld world;
};

} // namespace Quillmere::Services::Testing
