/*
 * Plays music on one source and effects on another. Awake registers the manager in the slot, then
 * Start launches ScreenStart, which picks the clip for the active screen and loops it. The
 * matchmaking calls and the stings later take over that same music source, so the last one to act
 * decides what is heard. Effects go out as one-shots, except the game result, which becomes the
 * effects source's own clip.
 */
#include "client/services/audio/AudioManager.h"

#include "client/common/ScreenId.h"
#include "client/services/audio/AudioChannels.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScreenManager.h"
#include "engine/scene/Screens.h"
#include "engine/scene/World.h"

#include <optional>

namespace Quillmere::Services {

namespace {

// An empty result equals no ScreenId, so ScreenStart then leaves the layout's clip alone.
std::optional<ScreenId> ActiveScreen(Engine::World* world) {
    return ScreenIdFromName(world ? world->GetScreens().ActiveName() : Engine::Screens::ActiveName());
}

} // namespace

AudioManager::AudioManager() : sfxMixer(&AudioChannels::Effects()) {
    music.SetOutput(&AudioChannels::Music());
    sfx.SetOutput(sfxMixer);
}

void AudioManager::Awake() { Slot::Register(this); }

void AudioManager::Start() {
    // The layout may have chosen another effects group after the manager was created.
    if (sfxMixer)
        sfx.SetOutput(sfxMixer);
    StartRoutine(ScreenStart());
}

void AudioManager::OnDestroy() {
    Slot::Clear(this);
}

Engine::Routine AudioManager::ScreenStart() {
    const std::optional<ScreenId> screen = ActiveScreen(GetWorld());
    if (screen == ScreenId::MainMenu)
        music.SetClip(menuMusic);
    if (screen == ScreenId::Game) {
        sfx.PlayOneShot(matchmakingEnd);
        music.SetClip(mainMusic);
        co_await Engine::WaitSeconds(GameMusicDelaySeconds);
    }
    // On any other screen the music source keeps the clip the layout gave it.
    music.SetLoop(true);
    music.Play();
}

void AudioManager::BtnSfx() { sfx.PlayOneShot(tapBtn); }

void AudioManager::PlayCoinCollect() { sfx.PlayOneShot(coinCollect); }

void AudioManager::PlayTrophyCollect() { sfx.PlayOneShot(trophyCollect); }

void AudioManager::PlayWheel() { sfx.PlayOneShot(wheel); }

void AudioManager::StartMatchMaking() {
    music.Stop();
    // The opening goes to the effects source so that it can sound over the loop, which starts on
    // the music source at once.
    sfx.PlayOneShot(matchmakingStart);
    PlayLoopingMusic(matchmakingLoop);
}

// Only fades the loop out over 0.5 s; the closing matchmakingEnd comes from ScreenStart on the
// match screen.
void AudioManager::SuccessMatchMaking() { music.Fade(0, MatchmakingFadeSeconds); }

void AudioManager::CancelMatchMaking() {
    music.Stop();
    PlayLoopingMusic(menuMusic);
}

void AudioManager::PlayLoopingMusic(const Engine::AudioClip& clip) {
    music.SetClip(clip);
    music.SetLoop(true);
    music.Play();
}

void AudioManager::Play30SecondsRemainingMusic() { StartSting(_30SecondsRemainingMusic); }

void AudioManager::Play10SecondsRemainingMusic() { StartSting(_10SecondsRemainingMusic); }

void AudioManager::StartSting(const Engine::AudioClip& sting) {
    // A sting that is still waiting for its ending music gives way to the new one, so that the earlier
    // ending cannot cut the later sting short.
    StopRoutine(stingRoutine);
    stingRoutine = StartRoutine(PlayStingThenEnding(sting));
}

// The sting is taken by value because the coroutine goes on after StartSting has returned; a
// reference could dangle across the wait.
Engine::Routine AudioManager::PlayStingThenEnding(Engine::AudioClip sting) {
    music.Stop();
    music.SetClip(sting);
    // ScreenStart turns looping on. Turned off here, it stays off for endingMusic too, which
    // therefore plays once.
    music.SetLoop(false);
    music.Play();
    co_await Engine::WaitMilliseconds(StingMilliseconds);
    music.Stop();
    music.SetClip(endingMusic);
    music.Play();
}

void AudioManager::PlayReset() { sfx.PlayOneShot(reset); }

void AudioManager::PlayGameResult(Models::GameResult res) {
    sfx.SetClip(res == Models::GameResult::Win ? win : lose);
    sfx.Play();
}

void AudioManager::PlayBoosterCharge() { sfx.PlayOneShot(boosterCharge); }

void AudioManager::PlayBoosterClick() { sfx.PlayOneShot(boosterClick); }

void AudioManager::PlayBoosterStart() { sfx.PlayOneShot(boosterStart); }

void AudioManager::PlayBoosterSfx(int id) {
    // FillClips stores three entries, so ids 0 to 2 pass and 3 returns here, as does any id while
    // the list is still empty.
    if (id < 0 || static_cast<std::size_t>(id) >= boosterSounds.size())
        return;
    // PlayOneShot plays nothing for an empty entry.
    sfx.PlayOneShot(boosterSounds[static_cast<std::size_t>(id)]);
}

} // namespace Quillmere::Services
