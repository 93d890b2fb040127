/*
 * Maps the two mute settings onto the volume of their mixer groups. Setters change the mixer and
 * then the stored preference, while ApplyStoredSettings goes the other way, from preference to
 * mixer, and writes nothing. The groups are looked up by name at each call, so no reference is
 * cached here.
 */
#include "client/services/audio/AudioChannels.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/support/Log.h"
#include "engine/support/Preferences.h"

#include <string>

namespace Quillmere::Services {

Engine::AudioMixerGroup& AudioChannels::Music() {
    return Engine::AudioSystem::Shared().Mixer().CreateGroup(MusicGroupName);
}

Engine::AudioMixerGroup& AudioChannels::Effects() {
    return Engine::AudioSystem::Shared().Mixer().CreateGroup(EffectsGroupName);
}

bool AudioChannels::IsMusicMuted() { return IsMuted(MusicMutedKey); }

bool AudioChannels::IsEffectsMuted() { return IsMuted(EffectsMutedKey); }

void AudioChannels::SetMusicMuted(bool muted) { SetMuted(Music(), MusicMutedKey, muted); }

void AudioChannels::SetEffectsMuted(bool muted) { SetMuted(Effects(), EffectsMutedKey, muted); }

void AudioChannels::ApplyStoredSettings() {
    Apply(Music(), IsMusicMuted());
    Apply(Effects(), IsEffectsMuted());
}

bool AudioChannels::IsMuted(std::string_view key) {
    // Read as "nearer to 1 than to 0", so that a value written by hand as 0.99 still means muted.
    return Engine::Preferences::Shared().GetFloat(key, 0) >= 0.5f;
}

void AudioChannels::SetMuted(Engine::AudioMixerGroup& group, std::string_view key, bool muted) {
    // The level changes before the write, so a failed store still gives the player the chosen
    // sound for this session.
    Apply(group, muted);
    if (!Engine::Preferences::Shared().SetFloat(key, muted ? 1.0f : 0.0f))
        Log::Warning("The sound setting " + std::string(key) + " could not be stored; it applies to this session only");
}

void AudioChannels::Apply(Engine::AudioMixerGroup& group, bool muted) {
    // Muting writes -80 and unmuting writes 10, so any other level set on the group earlier is
    // lost.
    group.SetFloat(Engine::AudioMixerGroup::VolumeParameter, muted ? MutedDecibels : OnDecibels);
}

} // namespace Quillmere::Services
