/*
 * Holds the clip, volume and fade of one source and leaves voices and time to AudioSystem, with
 * which it is registered for its whole life. The system calls AdvanceFade from its Update and
 * afterwards collects the callback with TakeFadeDone.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::Engine {
namespace {

float Clamp01(float value) { return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f); }

} // namespace

AudioSource::AudioSource(std::string sourceName, AudioSystem* owner)
    : system(owner ? *owner : AudioSystem::Shared()), name(std::move(sourceName)), serial(system.NextSerial()) {
    system.Register(*this);
}

AudioSource::~AudioSource() { system.Unregister(*this); }

void AudioSource::SetVolume(float value) {
    volume = Clamp01(value);
    // A running fade is dropped without calling its callback.
    fadeSeconds = 0;
    fadeDone = nullptr;
    system.RefreshGains(*this);
}

void AudioSource::Play() {
    // The id may belong to a voice that has already ended; StopVoice ignores it then.
    if (mainVoice)
        system.StopVoice(mainVoice);
    mainVoice = 0;
    if (!clip.IsValid())
        return;
    mainVoice = system.StartVoice(*this, clip, false, loop, 1);
}

void AudioSource::Stop() {
    system.StopVoicesOf(*this);
    mainVoice = 0;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot.IsValid())
        return;
    system.StartVoice(*this, oneShot, true, false, Clamp01(volumeScale));
}

bool AudioSource::IsPlaying() const { return system.IsPlaying(mainVoice); }

void AudioSource::Fade(float target, float seconds, std::function<void()> done) {
    target = Clamp01(target);
    // Written as a negation so that NaN also counts as immediate. SetVolume comes first, so `done`
    // sees the final volume.
    if (!(seconds > 0)) {
        SetVolume(target);
        if (done)
            done();
        return;
    }
    fadeFrom = volume;
    fadeTo = target;
    fadeSeconds = seconds;
    // Joining a world can change which clock Time reads, so this comes before the start time is
    // taken.
    system.EnsureRunning();
    fadeStart = system.Time();
    fadeDone = std::move(done);
}

bool AudioSource::AdvanceFade(double now) {
    if (fadeSeconds <= 0)
        return false;
    float t = static_cast<float>(std::clamp((now - fadeStart) / fadeSeconds, 0.0, 1.0));
    // Fading from 1 to 0 over 2 s, 0.5 s in: t is 0.25 and the volume 0.75.
    volume = fadeFrom + (fadeTo - fadeFrom) * t;
    if (t < 1)
        return false;
    volume = fadeTo;
    fadeSeconds = 0;
    return true;
}

} // namespace Quillmere::Engine
