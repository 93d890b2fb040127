#pragma once
// The game's sound catalogue and its two players: one source for music, one for effects. It picks each
// screen's music when it starts, switches music during matchmaking and in the last half-minute of a match,
// and plays the effects that belong to no board object. Board objects take their clips from here and route
// their own sources to `sfxMixer`, so that one mute switch silences every effect. One manager per screen;
// the live one is Instance().

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/time/Routine.h"
#include "messages/MatchMessages.h"

#include <vector>

namespace Quillmere::Engine {
class AudioMixerGroup;
}

namespace Quillmere::Services {

class AudioManager : public Engine::Component {
public:
    static constexpr float MatchmakingFadeSeconds = 0.5f;
    // The match-start banner and the opponent reveal play before the match music starts.
    static constexpr float GameMusicDelaySeconds = 3;
    static constexpr int StingMilliseconds = 2000;

    // The manager of the current screen, or null.
    using Slot = Engine::SingletonSlot<AudioManager, Engine::SingletonPolicy::KeepLatest>;
    static AudioManager* Instance() { return Slot::Instance(); }

    AudioManager();

    void BtnSfx();
    void PlayCoinCollect();
    void PlayTrophyCollect();
    void PlayWheel();

    void StartMatchMaking();
    void SuccessMatchMaking();
    void CancelMatchMaking();

    // Each plays its sting, then after StingMilliseconds the ending music once through.
    void Play30SecondsRemainingMusic();
    void Play10SecondsRemainingMusic();

    void PlayReset();
    // Replaces the effects source's own clip: the winning sting for a win, the losing one otherwise.
    void PlayGameResult(Models::GameResult res);
    void PlayBoosterCharge();
    void PlayBoosterClick();
    void PlayBoosterStart();
    // The entry's clip once; an index outside the list or an empty entry plays nothing.
    void PlayBoosterSfx(int id);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Output group of every effect source; the shared effects group unless the layout sets another.
    Engine::AudioMixerGroup* sfxMixer;
    Engine::AudioSource sfx{"sfx"};
    Engine::AudioSource music{"music"};

    Engine::AudioClip menuMusic;
    Engine::AudioClip matchmakingStart, matchmakingLoop, matchmakingEnd;
    Engine::AudioClip coinCollect, trophyCollect, wheel, tapBtn;
    Engine::AudioClip mainMusic;
    Engine::AudioClip _30SecondsRemainingMusic, _10SecondsRemainingMusic;
    Engine::AudioClip endingMusic;
    Engine::AudioClip reset;
    Engine::AudioClip pawnMove;
    Engine::AudioClip cannonHit;
    Engine::AudioClip heal;
    Engine::AudioClip nukeFill1, nukeFill2;
    Engine::AudioClip nukeShot, nukeHit;
    Engine::AudioClip chooseDice, diceRoll1, diceRoll2;
    Engine::AudioClip towerDestruction;
    Engine::AudioClip boosterCharge, boosterClick, boosterStart;
    // Indexed by booster kind - 1.
    std::vector<Engine::AudioClip> boosterSounds;
    Engine::AudioClip lose, win;

private:
    Engine::Routine ScreenStart();
    Engine::Routine PlayStingThenEnding(Engine::AudioClip sting);
    void StartSting(const Engine::AudioClip& sting);
    void PlayLoopingMusic(const Engine::AudioClip& clip);

    Engine::RoutineHandle stingRoutine;
};

} // namespace Quillmere::Services
