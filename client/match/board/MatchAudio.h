#pragma once
// How board objects reach the screen's sound catalogue: their own sources go to the effects group of the
// live AudioManager (or the shared effects group when there is none, as in tests), and its clips are read
// from the manager when it exists. A missing manager plays nothing.

#include "client/services/audio/AudioChannels.h"
#include "client/services/audio/AudioManager.h"

namespace Quillmere::Match::MatchAudio {

inline Services::AudioManager* Manager() { return Services::AudioManager::Instance(); }

inline Engine::AudioMixerGroup* SfxGroup() {
    if (auto* manager = Manager(); manager && manager->sfxMixer)
        return manager->sfxMixer;
    return &Services::AudioChannels::Effects();
}

// The clip of the manager chosen by `member` once on `source`; nothing without a manager.
inline void PlayOnce(Engine::AudioSource& source, Engine::AudioClip Services::AudioManager::*member) {
    if (auto* manager = Manager())
        source.PlayOneShot(manager->*member);
}

} // namespace Quillmere::Match::MatchAudio
