#pragma once
// A sound source: one clip that plays (looping or not) at a volume through a mixer group, plus one-shots
// that overlap it. Owned by the component that uses it; destroying it stops everything it plays.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace Quillmere::Engine {

class AudioMixerGroup;
class AudioSystem;

class AudioSource {
public:
    // Plays through `system` (the shared one when null).
    explicit AudioSource(std::string name = "AudioSource", AudioSystem* system = nullptr);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    void SetClip(AudioClip value) { clip = std::move(value); }
    const AudioClip& Clip() const { return clip; }
    // Takes effect at the next Play.
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }
    // 0..1; cancels a running fade.
    void SetVolume(float value);
    float Volume() const { return volume; }
    void SetOutput(AudioMixerGroup* group) { output = group; }
    AudioMixerGroup* Output() const { return output; }

    // Starts the clip from its beginning, replacing what the source itself was playing (not its one-shots).
    // Without a clip it does nothing.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Plays `oneShot` once over whatever plays, at volume × volumeScale. An empty clip plays nothing.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // The clip (not a one-shot) is playing.
    bool IsPlaying() const;
    // Moves the volume to `target` over `seconds` of audio time, then calls `done`.
    void Fade(float target, float seconds, std::function<void()> done = {});
    bool IsFading() const { return fadeSeconds > 0; }

    // For the audio system: moves a fade on to audio time `now`; true when it has just ended.
    bool AdvanceFade(double now);
    std::function<void()> TakeFadeDone() { return std::exchange(fadeDone, nullptr); }
    AudioVoiceId MainVoice() const { return mainVoice; }
    std::uint64_t Serial() const { return serial; }

private:
    AudioSystem& system;
    std::string name;
    AudioClip clip;
    AudioMixerGroup* output = nullptr;
    float volume = 1;
    bool loop = false;
    AudioVoiceId mainVoice = 0;
    std::uint64_t serial;
    float fadeFrom = 0, fadeTo = 0, fadeSeconds = 0;
    double fadeStart = 0;
    std::function<void()> fadeDone;
};

} // namespace Quillmere::Engine
